// How often ChooseAnswer answers a quiz question right, over the kept question set
// (question_set.tsv, made by tools/quiz_set/make_question_set.py): built-in banks' and facts'
// questions worded as the banks never word them, half with options, some with characters of the
// verse or subject replaced as a poor recognition replaces them.
#include "tests/support/answer_rates.h"
#include "tests/support/built_in_banks.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zhidu {
namespace {

// The rates are only as honest as this judgement of a single answer.
TEST(AnswersAlike, TheLineItselfOrOneNoTextCanTellApart) {
    using test::Gbk;
    const GbkText expected = Gbk("\"床前明月光\"的下一句是?【疑是地上霜】");
    const struct {
        const char* name;
        std::string line;
        bool alike;
    } rows[] = {
        {"the line", expected, true},
        {"the line in the check bank", std::string(kCheckBankPrefix) + expected, true},
        {"other punctuation, same characters and answer", Gbk("床前明月光\"的下一句是?【疑是地上霜】"), true},
        {"another answer", Gbk("\"床前明月光\"的下一句是?【举头望明月】"), false},
        {"other words, same answer (the set lists such lines)", Gbk("床前明月光,下一句是什么?【疑是地上霜】"),
         false},
        {"the previous line", Gbk("\"床前明月光\"的上一句是?【疑是地上霜】"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(test::AnswersAlike(row.line, expected), row.alike);
    }
}

// The window asks for as many.
constexpr std::size_t kCandidates = 10;

struct Question {
    bool facts = false; // asked of the facts bank, not the default bank
    int replaced = 0;   // the share of the cue replaced, in percent
    char letter = 0;    // the right option's letter, 0 without options
    GbkText shown;
    std::vector<GbkText> rightLines; // the line it was made from first, then the lines alike
};

std::vector<Question> ReadQuestionSet() {
    std::ifstream in(ZHIDU_QUESTION_SET);
    std::vector<Question> set;
    std::string line;
    std::getline(in, line); // the column names
    while (std::getline(in, line)) {
        const std::vector<std::string> columns = test::Columns(line);
        if (columns.size() < 5) throw std::runtime_error("short row: " + line);
        Question q;
        q.facts = columns[0] == "facts";
        q.replaced = std::stoi(columns[1]);
        q.letter = columns[2] == "-" ? 0 : columns[2][0];
        q.shown = test::Gbk(test::LineBreaks(columns[3]));
        for (std::size_t i = 4; i < columns.size(); ++i)
            q.rightLines.push_back(test::Gbk(columns[i]));
        set.push_back(std::move(q));
    }
    return set;
}

// Every question answered once; the tests below read the rates of their groups.
class AnswerRates : public testing::Test {
  protected:
    struct Result {
        Question question;
        ChosenAnswer answer;
        test::Judged judged;
    };

    static void SetUpTestSuite() {
        const test::BuiltInBanks builtIn;
        Bank facts;
        test::LoadMainBankFile(facts, ZHIDU_FACTS_BANK);
        results_ = new std::vector<Result>;
        for (Question& q : ReadQuestionSet()) {
            const Bank& main = q.facts ? facts : builtIn.main;
            ChosenAnswer answer = ChooseAnswer(main, builtIn.check, q.shown, kCandidates);
            const test::Judged judged = test::Judge(answer, q.rightLines, q.letter);
            results_->push_back({std::move(q), std::move(answer), judged});
        }
    }
    static void TearDownTestSuite() {
        delete results_;
        results_ = nullptr;
    }

    // The share of the questions that `in` takes whose right line comes first.
    template <typename Filter> static double RightFirst(const char* name, Filter in) {
        test::Tally tally(name);
        for (const Result& r : *results_) {
            if (!in(r.question)) continue;
            tally.Add(r.judged.right,
                      test::Failure(r.question.shown, r.answer, r.judged, r.question.rightLines[0]));
        }
        tally.Print();
        EXPECT_GT(tally.Count(), 100U) << name;
        return tally.Rate();
    }

    static std::vector<Result>* results_;
};

std::vector<AnswerRates::Result>* AnswerRates::results_ = nullptr;

// One test, so that the set is answered once per run (every test of a suite is a process of its own
// under ctest, and each would answer the whole set again).
TEST_F(AnswerRates, RightLinesFirstAndSureOnlyWhenRight) {
    EXPECT_GE(RightFirst("right line first, no options",
                         [](const Question& q) { return q.replaced == 0 && q.letter == 0; }),
              0.95);
    EXPECT_GE(RightFirst("right line first, options",
                         [](const Question& q) { return q.replaced == 0 && q.letter != 0; }),
              0.99);
    EXPECT_GE(RightFirst("right line first, 10% of the cue replaced",
                         [](const Question& q) { return q.replaced == 10; }),
              0.99);
    EXPECT_GE(RightFirst("right line first, 20% of the cue replaced",
                         [](const Question& q) { return q.replaced == 20; }),
              0.95);

    // A wrong answer shown as sure is the worst outcome: at most one question in a hundred.
    test::Tally notSureWrong("not sure of a wrong line");
    test::Tally sure("sure");
    test::Tally letters("right option letter, sure");
    for (const Result& r : *results_) {
        const std::string failure =
            test::Failure(r.question.shown, r.answer, r.judged, r.question.rightLines[0]);
        notSureWrong.Add(r.judged.right || !r.judged.sure, failure);
        sure.Add(r.judged.sure, failure);
        if (r.question.letter != 0 && r.judged.sure) letters.Add(r.judged.rightLetter, failure);
    }
    notSureWrong.Print();
    std::printf("sure: %.2f%% of %zu\n", 100 * sure.Rate(), sure.Count());
    letters.Print();
    EXPECT_GE(notSureWrong.Rate(), 0.99);
}

} // namespace
} // namespace zhidu
