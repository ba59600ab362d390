// Best match: the question cut out of what a screen shows, the ranking on noisy questions, and
// the index following every edit of the banks.
#include "commands/delete_duplicates.h"
#include "commands/entries.h"
#include "commands/load_bank.h"
#include "search/answer_choice.h"
#include "search/screen_question.h"
#include "tests/support/built_in_banks.h"
#include "tests/support/gbk_literal.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <gtest/gtest.h>

#include <random>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

// One case of the question cut: a name for the trace, the screen text as a UTF-8 literal, and the
// question expected back, also in UTF-8.
struct ScreenRow {
    const char* name;
    const char* shown;
    const char* question;
};

// The expectations show the cut question coming back with full-width marks as half-width ones (，to
// "," and （ ）to "()") and split lines joined. Text that would leave nothing once cut is kept
// whole. A letter inside words (维生素A) and a number that belongs to the text (1949年) stay.
TEST(ScreenQuestion, CutsNumbersTagsAndOptions) {
    const ScreenRow rows[] = {
        {"number, tag, blank, options",
         "12.【单选题】床前明月光，下一句是什么？（ ）A.疑是地上霜 B.举头望明月",
         "床前明月光,下一句是什么?()"},
        {"full-width options", "3、春眠不觉晓Ａ．处处闻啼鸟　Ｂ．夜来风雨声", "春眠不觉晓"},
        {"options on their own lines", "第三题 春眠不觉晓\n（A）处处闻啼鸟\n（B）夜来风雨声", "春眠不觉晓"},
        {"option line without separator", "春眠不觉晓\nA处处闻啼鸟\nB夜来风雨声", "春眠不觉晓"},
        {"question over two lines", "12.\r\n春眠不觉晓，\r\n下一句是？", "春眠不觉晓,下一句是?"},
        {"score and type word", "(2分)判断题：论语是孔子所作", "论语是孔子所作"},
        {"a lone letter stays", "维生素A的作用是", "维生素A的作用是"},
        {"a year stays", "1949年成立的是", "1949年成立的是"},
        {"nothing but noise keeps all", "【单选题】", "【单选题】"},
    };
    for (const ScreenRow& row : rows) {
        // Every row shares one expectation, so the trace names the row that failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8(ScreenQuestion(Gbk(row.shown))), row.question);
    }
}

// The built-in banks as the window loads them, with a few lines of our own in the main bank.
struct Banks : test::BuiltInBanks {
    // These lines follow the built-in ones in standard form. They give a 上/下 pair on one verse and
    // a line one character away (滨 and 边), which the ranking rows tell apart.
    Banks() {
        for (const char* line :
             {"杳杳寒山道,下一句是?【落落冷涧滨】", "\"落落冷涧滨\"的上一句是?【杳杳寒山道】",
              "\"落落冷涧滨\"的下一句是?【啾啾常有鸟】", "\"落落冷涧边\"的下一句是?【萧萧风吹面】"}) {
            main.Append(ToStandardForm(Gbk(line)));
        }
    }
};

// One ranking case: the screen text and the line expected first, both written in UTF-8.
struct RankRow {
    const char* name;
    const char* shown;
    const char* first; // the line expected first, or "" when nothing matches
};

// The expected lines show that check-bank hits come back marked with "(QQvu)". Shared wording
// alone ("下一句是什么") or text with no characters left after the cut matches nothing.
TEST(BestMatch, RanksTheRightLineFirst) {
    const RankRow rows[] = {
        {"clean", "杳杳寒山道,下一句是?", "杳杳寒山道,下一句是?【落落冷涧滨】"},
        {"杳 read as 查", "“人去西楼雁查”的下一句是？",
         "(QQvu)\"人去西楼雁杳\"的下一句是?【叙别梦、扬州一觉】"},
        {"愁 read as 悉, 上", "江枫渔火对悉眠，上一句是？", "江枫渔火对愁眠,上一句是?【月落乌啼霜满天】"},
        {"愁 read as 悉, 下", "“江枫渔火对悉眠”的下一句是？",
         "\"江枫渔火对愁眠\"的下一句是?【姑苏城外寒山寺】"},
        {"上 of a 上/下 pair", "“落落冷涧滨”的上一句是？", "\"落落冷涧滨\"的上一句是?【杳杳寒山道】"},
        {"下 of a 上/下 pair", "“落落冷涧滨”的下一句是？", "\"落落冷涧滨\"的下一句是?【啾啾常有鸟】"},
        {"one verse character apart", "“落落冷涧边”的下一句是？", "\"落落冷涧边\"的下一句是?【萧萧风吹面】"},
        {"number, tag and options that name other answers",
         "12.【单选题】“落落冷涧滨”的上一句是？（ ）A.啾啾常有鸟 B.杳杳寒山道 C.萧萧风吹面 D.姑苏城外寒山寺",
         "\"落落冷涧滨\"的上一句是?【杳杳寒山道】"},
        {"added question number", "第12题 床前明月光，下一句是什么？",
         "床前明月光,下一句是什么?【疑是地上霜】"},
        {"a missing character", "“落落冷涧滨”的下句是？", "\"落落冷涧滨\"的下一句是?【啾啾常有鸟】"},
        {"an extra character", "“落落冷冷涧滨”的上一句是？", "\"落落冷涧滨\"的上一句是?【杳杳寒山道】"},
        {"check-bank line, marked", "“明月几时有，把酒问青天”的作者是哪位词人？",
         "(QQvu)\"明月几时有,把酒问青天\"的作者是哪位词人?【苏轼】"},
        {"nothing like it", "相对论是谁提出的", ""},
        {"only the shared words", "下一句是什么？", ""},
        {"no characters at all", "12.（ ）", ""},
    };
    // Built once for all rows, since no row edits the banks.
    const Banks banks;
    for (const RankRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Five lines are asked for, but only the first is compared.
        const std::vector<BestMatch> best = FindBestMatches(banks.main, banks.check, Gbk(row.shown), 5);
        EXPECT_EQ(best.empty() ? "" : Utf8(best[0].line), row.first);
    }
}

// The limit caps the list, each score lies above the threshold and at most 1.0, and scores never
// rise down the list.
TEST(BestMatch, ListsAtMostTopLinesBestFirstAboveTheThreshold) {
    const Banks banks;
    const std::string question = Gbk("床前明月光");
    const std::vector<BestMatch> best = FindBestMatches(banks.main, banks.check, question, 3);
    ASSERT_EQ(best.size(), 3U);
    for (std::size_t i = 0; i < best.size(); ++i) {
        EXPECT_GT(best[i].score, kBestMatchThreshold);
        EXPECT_LE(best[i].score, 1.0);
        if (i > 0) {
            EXPECT_GE(best[i - 1].score, best[i].score);
        }
    }
    EXPECT_TRUE(FindBestMatches(banks.main, banks.check, question, 0).empty());
    // Empty banks give no matches rather than failing.
    EXPECT_TRUE(FindBestMatches(Bank(), Bank(), question, 5).empty());
    // A main-bank question in standard form, asked exactly, scores 1.0. Indexing the first match
    // assumes there is one.
    EXPECT_DOUBLE_EQ(FindBestMatches(banks.main, banks.check, Gbk("床前明月光,下一句是什么?"), 1)[0].score,
                     1.0);
}

// The matches of a bank whose index has followed edits equal those of a copy, which indexes the
// same lines afresh.
void ExpectSameAsFresh(const Bank& main, const Bank& check, const std::vector<std::string>& questions) {
    const Bank freshMain = main;
    const Bank freshCheck = check;
    for (const std::string& question : questions) {
        SCOPED_TRACE(Utf8(question));
        const std::vector<BestMatch> kept = FindBestMatches(main, check, question, 5);
        const std::vector<BestMatch> fresh = FindBestMatches(freshMain, freshCheck, question, 5);
        // The size must agree before the loop, or indexing would run past the shorter list.
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(Utf8(kept[i].line), Utf8(fresh[i].line));
            // Scores are compared within a few units in the last place, not bit for bit.
            EXPECT_DOUBLE_EQ(kept[i].score, fresh[i].score);
        }
    }
}

// Returns the top line in UTF-8, or "" when nothing clears the threshold, so the expectations can
// be literals.
std::string First(const Bank& main, const Bank& check, const char* shown) {
    const std::vector<BestMatch> best = FindBestMatches(main, check, Gbk(shown), 1);
    return best.empty() ? "" : Utf8(best[0].line);
}

// The steps depend on their order. The replace finds the line the add put in, and the removal
// takes the line the first assertion found.
TEST(BestMatchIndex, FollowsEveryEditCommand) {
    Banks banks;
    Bank& main = banks.main;
    const std::vector<std::string> probes = {Gbk("落落冷涧滨的下一句"), Gbk("床前明月光下一句"),
                                             Gbk("寒山道上一句"), Gbk("新题目甲乙丙是什么")};
    ASSERT_EQ(First(main, banks.check, "床前明月光，下一句是什么？"),
              "床前明月光,下一句是什么?【疑是地上霜】");

    ASSERT_TRUE(AddEntryIfNew(main, Gbk("新题目甲乙丙是什么?【丁】")));
    EXPECT_EQ(First(main, banks.check, "新题目甲乙丙是什么"), "新题目甲乙丙是什么?【丁】");
    ExpectSameAsFresh(main, banks.check, probes);

    // The entry is found by the start of the question added just above, so this step needs that
    // add to have succeeded.
    ASSERT_TRUE(ReplaceEntry(main, Gbk("新题目甲乙丙"), Gbk("新题目甲乙戊是什么?【己】")));
    EXPECT_EQ(First(main, banks.check, "新题目甲乙戊是什么"), "新题目甲乙戊是什么?【己】");
    ExpectSameAsFresh(main, banks.check, probes);

    // After the removal, another line may still come first; only the removed one must not.
    ASSERT_TRUE(RemoveEntry(main, Gbk("床前明月光,下一句是什么?")));
    EXPECT_NE(First(main, banks.check, "床前明月光，下一句是什么？"),
              "床前明月光,下一句是什么?【疑是地上霜】");
    ExpectSameAsFresh(main, banks.check, probes);

    main.Append(main.Line(0));
    main.Assign(DeleteDuplicates(main.CopyLines()));
    ExpectSameAsFresh(main, banks.check, probes);

    // A "question"="answer" line is held as question【answer】, as the expectation shows.
    LoadMainBankText(main, Gbk("\"庚辛壬癸是什么\"=\"天干\"\r\n"), false);
    EXPECT_EQ(First(main, banks.check, "庚辛壬癸是什么"), "庚辛壬癸是什么【天干】");
    ExpectSameAsFresh(main, banks.check, probes);

    // A line loaded into the check bank is found and comes back with the check-bank mark. Clearing
    // the main bank then leaves nothing for the verse question.
    LoadCheckText(banks.check, Gbk("核对一行子丑寅卯【辰】\r\n"));
    EXPECT_EQ(First(main, banks.check, "子丑寅卯"), "(QQvu)核对一行子丑寅卯【辰】");
    main.Clear();
    EXPECT_EQ(First(main, banks.check, "床前明月光，下一句是什么？"), "");
}

// Long runs of additions and removals, past the point where the index is built anew.
TEST(BestMatchIndex, StaysInStepThroughManyEdits) {
    Banks banks;
    // A copy made before any edit, so the lines appended and the probes come from the bank as it
    // started.
    const TextList model = banks.main.CopyLines();
    std::mt19937 rng(5);
    std::vector<std::string> probes;
    for (int i = 0; i < 6; ++i)
        probes.push_back(GbkText(QuestionPart(model[rng() % model.size()])));
    // One search before the edits makes the index exist already, so it has to keep up with the
    // edits rather than being built after them.
    FindBestMatches(banks.main, banks.check, probes[0], 1);
    for (int step = 0; step < 3000; ++step) {
        // On average one step in three adds a line and two remove one.
        if (rng() % 3 == 0) {
            banks.main.Append(model[rng() % model.size()]);
        } else {
            banks.main.RemoveAt(rng() % banks.main.Size());
        }
        // The index is checked at steps 0, 500 and on to 2500, then once more after the last step.
        if (step % 500 == 0) ExpectSameAsFresh(banks.main, banks.check, probes);
    }
    ExpectSameAsFresh(banks.main, banks.check, probes);
}

} // namespace
} // namespace zhidu
