// Best match over a scanned bank text gives what it gives over the loaded banks and their own
// indexes: the same lines, scores and verdicts, on random banks and questions; and so does a bank
// scanned from a file read in pieces.
#include "commands/load_bank.h"
#include "search/answer_choice.h"
#include "search/bank_parts.h"
#include "search/scanned_bank.h"
#include "search/screen_question.h"
#include "tests/support/gbk_literal.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <gtest/gtest.h>

#include <random>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

// Characters and marks as banks and screens write them: full-width forms and marks that the
// standard form changes, a symbol row it keeps, letters in both cases, spaces.
const std::vector<std::string> kOddPieces = {
    Gbk("，"), Gbk("？"), Gbk("“"), Gbk("”"), Gbk("《"), Gbk("》"), Gbk("Ａ"), Gbk("ｂ"), Gbk("　"), Gbk("①"),
    Gbk("＝"), "a",       "Z",      "7",      " ",       "?",       ",",       "=",       "\"",
};

class RandomBanks {
  public:
    RandomBanks(unsigned seed, int distinctCharacters) : random_(seed) {
        const std::string pool =
            Gbk("床前明月光疑是地上霜举头望低思故乡春眠不觉晓处闻啼鸟夜来风雨声花落知多少"
                "白日依山尽黄河入海流欲穷千里目更层楼红豆生南国发几枝愿君采撷此物最相");
        for (int i = 0; i < distinctCharacters && 2 * i + 1 < static_cast<int>(pool.size()); ++i)
            characters_.push_back(pool.substr(2 * static_cast<std::size_t>(i), 2));
    }

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string Words(int most) {
        std::string text;
        for (int n = 1 + Below(most); n > 0; --n) {
            text += Below(8) == 0
                        ? kOddPieces[static_cast<std::size_t>(Below(static_cast<int>(kOddPieces.size())))]
                        : characters_[static_cast<std::size_t>(Below(static_cast<int>(characters_.size())))];
        }
        return text;
    }

    // Mostly question【answer】, with the odd line that has no answer, opens with its answer, is a
    // quoted pair, is empty or ends in a lone lead byte.
    std::string Line() {
        switch (Below(20)) {
        case 0:
            return Words(10);
        case 1:
            return Gbk("【") + Words(4) + Gbk("】") + Words(6);
        case 2:
            return "\"" + Words(8) + "\"=\"" + Words(3) + "\"";
        case 3:
            return "";
        case 4:
            return Words(8) + Gbk("【") + Words(3) + Gbk("】") + "\xB4";
        default:
            return Words(12) + Gbk("【") + Words(4) + Gbk("】");
        }
    }

    std::string Text(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += Line() + "\r\n";
        if (Below(2) == 0) text += Line();
        return text;
    }

    // A question as a screen shows it: a bank line's question with a character changed or
    // dropped, or words of its own, sometimes numbered and with options.
    std::string Shown(const TextList& lines) {
        std::string question = Words(10);
        if (!lines.empty() && Below(4) != 0) {
            question = std::string(
                QuestionPart(lines[static_cast<std::size_t>(Below(static_cast<int>(lines.size())))]));
            if (question.size() >= 4 && Below(2) == 0)
                question.erase(2 * static_cast<std::size_t>(Below(static_cast<int>(question.size()) / 2)), 2);
        }
        if (Below(3) == 0) question = "12." + question;
        if (Below(3) == 0) question += " A." + Words(3) + " B." + Words(3);
        return question;
    }

  private:
    std::mt19937 random_;
    std::vector<std::string> characters_;
};

void ExpectSameMatches(const std::vector<BestMatch>& fromBanks, const std::vector<BestMatch>& scanned) {
    ASSERT_EQ(scanned.size(), fromBanks.size());
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        EXPECT_EQ(scanned[i].line, fromBanks[i].line) << i;
        EXPECT_EQ(scanned[i].score, fromBanks[i].score) << i;
    }
}

// Reads the bytes of `text` as a file would be read.
ReadAt ReaderOf(const std::string& text) {
    return [&text](std::size_t offset, char* into, std::size_t count) {
        return text.copy(into, count, std::min(offset, text.size()));
    };
}

struct BankRow {
    const char* name;
    unsigned seed;
    int lines;
    int distinctCharacters;
};

// A few banks: small; large enough that frequent characters and pairs get no postings; and one of
// so few characters that some questions have no term with postings and every line is read.
TEST(ScannedBank, MatchesAsTheLoadedBanksDo) {
    const BankRow rows[] = {
        {"small, varied", 1, 300, 60},
        {"frequent terms without postings", 2, 4000, 30},
        {"every term too frequent", 3, 2200, 5},
    };
    for (const BankRow& row : rows) {
        SCOPED_TRACE(row.name);
        RandomBanks random(row.seed, row.distinctCharacters);
        const std::string mainText = random.Text(row.lines);
        const std::string checkText = random.Text(40);
        Bank main;
        Bank check;
        LoadMainBankText(main, mainText, false);
        LoadCheckText(check, checkText);
        const ScannedBank scannedMain(mainText, ScannedLines::Loaded);
        const ScannedBank scannedCheck(checkText, ScannedLines::AsWritten);
        // The same text as a file read in 64 KB pieces, whose text a NUL byte ends.
        const std::string file = mainText + std::string("\0after the end\r\n", 17);
        std::optional<std::size_t> endMarkAt;
        const ScannedBank inPieces(
            [&](const ScannedBank::LinesVisit& visit) {
                ReadFileLines(file.size(), ReaderOf(file), visit, &endMarkAt);
            },
            ReaderOf(file), file.size(), ScannedLines::Loaded);
        EXPECT_EQ(endMarkAt, mainText.size());
        if (row.lines > 3000) ASSERT_GT(file.size(), 64U * 1024U) << "the text fits one piece";
        ASSERT_EQ(scannedMain.LineCount(), main.Size());
        ASSERT_EQ(inPieces.LineCount(), main.Size());
        ASSERT_EQ(scannedCheck.LineCount(), check.Size());
        int unposted = 0;
        for (int i = 0; i < 60; ++i) {
            const std::string shown = random.Shown(main.CopyLines());
            SCOPED_TRACE("question " + std::to_string(i));
            const std::vector<MatchTerm> terms = TermsToAnswer(shown);
            const ScannedMatchSource mainSource = scannedMain.For(terms);
            const ScannedMatchSource checkSource = scannedCheck.For(terms);
            const ChosenAnswer fromBanks = ChooseAnswer(main, check, shown, 5);
            const ChosenAnswer scanned = ChooseAnswer(mainSource, checkSource, shown, 5);
            EXPECT_EQ(scanned.verdict, fromBanks.verdict);
            EXPECT_EQ(scanned.reason, fromBanks.reason);
            EXPECT_EQ(scanned.chosen, fromBanks.chosen);
            EXPECT_EQ(scanned.optionLetter, fromBanks.optionLetter);
            EXPECT_EQ(scanned.lead, fromBanks.lead);
            ExpectSameMatches(fromBanks.candidates, scanned.candidates);
            const ChosenAnswer fromPieces = ChooseAnswer(inPieces.For(terms), checkSource, shown, 5);
            EXPECT_EQ(fromPieces.verdict, fromBanks.verdict);
            ExpectSameMatches(fromBanks.candidates, fromPieces.candidates);
            // Every line that shares anything with the question, not only the few above the threshold.
            const GbkText question = ScreenQuestion(shown);
            ExpectSameMatches(MatchQuestion(main, check, question, 500, 0.0),
                              MatchQuestion(mainSource, checkSource, question, 500, 0.0));
            const std::vector<MatchTerm> asked = TermsAsked(question);
            unposted += std::none_of(asked.begin(), asked.end(),
                                     [&](MatchTerm t) { return mainSource.HasPostings(t); });
        }
        if (row.distinctCharacters == 5) {
            EXPECT_GT(unposted, 0) << "no question read every line";
        }
    }
}

// The match characters read off a line as written are those of the line the bank holds.
TEST(ScannedBank, ReadsTheCharactersOfTheLoadedLine) {
    const char* const lines[] = {
        "床前明月光,下一句是?【疑是地上霜】",
        "床前明月光，下一句是？【疑是地上霜】",
        "what is h2o?【water】",
        "ＡＢＣ　１２３【x】",
        "【答】床前明月光",
        "  【答】床前明月光",
        "“床前”＝“明月”",
        "\"床前\"=\"明月\"",
        "《静夜思》①是谁【李白】",
        "床前明月光",
    };
    for (const char* utf8 : lines) {
        SCOPED_TRACE(utf8);
        const std::string raw = Gbk(utf8);
        for (const std::string& line : {raw, raw + "\xB4"}) {
            std::vector<MatchCode> codes{'X'};
            if (!AppendLoadedQuestionMatchCharacters(codes, line))
                AppendQuestionMatchCharacters(codes, ToLoadedLine(line));
            std::vector<MatchCode> expected{'X'};
            AppendQuestionMatchCharacters(expected, ToLoadedLine(line));
            EXPECT_EQ(codes, expected);
        }
    }
}

} // namespace
} // namespace zhidu
