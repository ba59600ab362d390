// How ChooseAnswer does on a bank of everyday facts in every form shared banks use (kinds_bank.txt)
// and on questions of it (kinds_question_set.tsv, both made by tools/quiz_set/kinds_set.py): asked
// in wordings the bank never uses, and a quarter of them ABSENT, a bank question with a number, a
// name, a negation, a side or what is asked changed, which no line answers. A sure answer to an
// absent question is the worst outcome there is.
#include "tests/support/answer_rates.h"
#include "tests/support/built_in_banks.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zhidu {
namespace {

constexpr std::size_t kCandidates = 10;

struct KindsQuestion {
    std::string kind; // text, letters, multi, tf, fill: the form of the line it is asked of
    bool absent = false;
    int replaced = 0; // the share of its characters replaced as a poor recognition replaces them
    GbkText shown;
    GbkText expected; // for an absent question, the line it is near
};

std::vector<KindsQuestion> ReadKindsSet() {
    std::ifstream in(ZHIDU_KINDS_SET);
    std::vector<KindsQuestion> set;
    std::string row;
    std::getline(in, row); // the column names
    while (std::getline(in, row)) {
        const std::vector<std::string> columns = test::Columns(row);
        if (columns.size() < 7) throw std::runtime_error("short row: " + row);
        set.push_back({columns[0], columns[1] == "1", std::stoi(columns[2]),
                       test::Gbk(test::LineBreaks(columns[5])), ToLoadedLine(test::Gbk(columns[6]))});
    }
    return set;
}

// A question with characters replaced stands for a recognised one: the recogniser was unsure of
// the characters it misread, those the line does not hold.
ReadCertainty CertaintyOf(const KindsQuestion& q) {
    ReadCertainty certainty;
    if (q.replaced == 0) return certainty;
    const std::vector<MatchCode> line = MatchCharacters(q.expected);
    for (const MatchCode code : MatchCharacters(q.shown)) {
        if (std::find(line.begin(), line.end(), code) == line.end()) certainty.uncertain.push_back(code);
    }
    return certainty;
}

class KindsRates : public testing::Test {
  protected:
    struct Result {
        KindsQuestion question;
        ChosenAnswer answer;
        test::Judged judged;
    };

    static void SetUpTestSuite() {
        const test::BuiltInBanks builtIn;
        Bank kinds;
        test::LoadMainBankFile(kinds, ZHIDU_KINDS_BANK);
        results_ = new std::vector<Result>;
        for (KindsQuestion& q : ReadKindsSet()) {
            ChosenAnswer answer = ChooseAnswer(kinds, builtIn.check, q.shown, kCandidates, CertaintyOf(q));
            const test::Judged judged = test::Judge(answer, {q.expected}, 0);
            results_->push_back({std::move(q), std::move(answer), judged});
        }
    }
    static void TearDownTestSuite() {
        delete results_;
        results_ = nullptr;
    }

    template <typename Filter, typename Passed>
    static double Rate(const char* name, Filter in, Passed passed) {
        test::Tally tally(name);
        for (const Result& r : *results_) {
            if (in(r.question))
                tally.Add(passed(r),
                          test::Failure(r.question.shown, r.answer, r.judged, r.question.expected));
        }
        tally.Print();
        return tally.Rate();
    }

    static std::vector<Result>* results_;
};

std::vector<KindsRates::Result>* KindsRates::results_ = nullptr;

bool Present(const KindsQuestion& q) {
    return !q.absent;
}

TEST_F(KindsRates, AbsentQuestionsAreNeverSure) {
    EXPECT_GE(Rate(
                  "absent, not sure", [](const KindsQuestion& q) { return q.absent; },
                  [](const Result& r) { return !r.judged.sure; }),
              0.99);
    EXPECT_GE(Rate("present, not sure of a wrong line", Present,
                   [](const Result& r) { return r.judged.right || !r.judged.sure; }),
              0.99);
}

TEST_F(KindsRates, PresentQuestionsAreAnswered) {
    const auto text = [](const KindsQuestion& q) { return Present(q) && q.kind == "text"; };
    // Where the verdict stands today; the goals are 95% right first and 85% sure. Most of what is
    // not sure differs from its line in a word a rewording brought in (吃 for 食品, 通常 for 一般),
    // which the verdict cannot yet tell from a word that makes another question.
    EXPECT_GE(Rate("text, right line first", text, [](const Result& r) { return r.judged.right; }), 0.93);
    EXPECT_GE(
        Rate("text, sure and right", text, [](const Result& r) { return r.judged.right && r.judged.sure; }),
        0.6);
    for (const char* kind : {"letters", "multi", "tf", "fill"}) {
        const auto of = [kind](const KindsQuestion& q) { return Present(q) && q.kind == kind; };
        Rate((std::string(kind) + ", right line first").c_str(), of,
             [](const Result& r) { return r.judged.right; });
        Rate((std::string(kind) + ", sure and right").c_str(), of,
             [](const Result& r) { return r.judged.right && r.judged.sure; });
    }
}

} // namespace
} // namespace zhidu
