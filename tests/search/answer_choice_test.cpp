// Reading a screen question (the page around it, its frame, cue and options) and the verdict on
// its answer: the frame decides between lines with the same verse, the options are evidence, and
// anything short of a clear winner is unsure.
#include "search/answer_choice.h"
#include "search/question_frame.h"
#include "search/screen_question.h"
#include "tests/support/built_in_banks.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/screen_reading.h"
#include "text/entry_format.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

using test::Reading;

TEST(ReadScreen, TakesThePageAndTheOptionsApart) {
    const struct {
        const char* name;
        const char* shown;
        const char* read;
    } rows[] = {
        {"options on the question's line", "“春眠不觉晓”的作者是？ A.孟浩然 B.李白 C.杜甫 D.王维",
         "\"春眠不觉晓\"的作者是? | A:孟浩然 B:李白 C:杜甫 D:王维"},
        {"one per line, 、 and full-width", "春眠不觉晓的作者是\nA、孟浩然\nＢ．李白\nC、杜甫\nD、王维",
         "春眠不觉晓的作者是 | A:孟浩然 B:李白 C:杜甫 D:王维"},
        {"two per line, (A)", "春眠不觉晓的作者是\n(A)孟浩然 (B)李白\n(C)杜甫 (D)王维",
         "春眠不觉晓的作者是 | A:孟浩然 B:李白 C:杜甫 D:王维"},
        {"markers as a recognition reads round buttons",
         "春眠不觉晓的作者是\n9A,孟浩然\n8B.李白\nOC,杜甫\nD,王维",
         "春眠不觉晓的作者是 | A:孟浩然 B:李白 C:杜甫 D:王维"},
        {"no letters, one per line", "“春眠不觉晓”的作者是谁？\n孟浩然\n李白\n杜甫\n王维",
         "\"春眠不觉晓\"的作者是谁? | A:孟浩然 B:李白 C:杜甫 D:王维"},
        {"a whole quiz page",
         "唐诗宋词知识挑战赛\n第11/50题\n剩余17秒\n单选题 · 国学\n“春眠不觉晓”的下一句是\n9A,处处闻啼鸟 "
         "8B.夜来风雨声\n"
         "C,花落知多少\n(D)床前明月光\n提交",
         "\"春眠不觉晓\"的下一句是 | A:处处闻啼鸟 B:夜来风雨声 C:花落知多少 D:床前明月光"},
        {"a lone letter in the question stays", "维生素A的作用是", "维生素A的作用是"},
        {"a quotation mark in front stays", "“春眠不觉晓”是谁写的", "\"春眠不觉晓\"是谁写的"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Reading(row.shown), row.read);
    }
}

TEST(ReadScreen, TriesTheQuestionWithoutTheLinesBeforeIt) {
    const std::vector<ScreenReading> readings = ReadScreen(Gbk("古诗词大会\n床前明月光，下一句是什么？"));
    ASSERT_GE(readings.size(), 2U);
    EXPECT_EQ(Utf8(readings[0].question), "古诗词大会床前明月光,下一句是什么?");
    EXPECT_EQ(Utf8(readings[1].question), "床前明月光,下一句是什么?");
}

// Wordings that ask the same thing have the same frame; the cue is what is left.
TEST(QuestionFrame, SameQuestionAskedOtherwiseHasTheSameFrame) {
    const struct {
        const char* question;
        FrameKinds frame;
        const char* cue;
    } rows[] = {
        {"\"春眠不觉晓\"是谁写的?", kAuthor, "春眠不觉晓"},
        {"\"春眠不觉晓\"的作者是?", kAuthor, "春眠不觉晓"},
        {"春眠不觉晓出自哪位诗人?", kAuthor, "春眠不觉晓"},
        {"春眠不觉晓出自谁手", kAuthor, "春眠不觉晓"},
        {"床前明月光,下一句是什么?", kNextLine, "床前明月光"},
        {"「床前明月光」的后一句是", kNextLine, "床前明月光"},
        {"床前明月光接下来一句是", kNextLine, "床前明月光"},
        {"\"疑是地上霜\"的前一句", kPreviousLine, "疑是地上霜"},
        {"疑是地上霜,上句是", kPreviousLine, "疑是地上霜"},
        {"<静夜思>的首句是", kFirstLine, "静夜思"},
        {"<静夜思>开篇一句是什么", kFirstLine, "静夜思"},
        {"\"春眠不觉晓\"出自哪首诗?", kTitle, "春眠不觉晓"},
        {"\"春眠不觉晓\"出自?", kSource, "春眠不觉晓"},
        {"赤壁之战发生在哪一年?", kWhen, "赤壁之战发生在"},
        {"法国的首都是哪座城市?", kCapital | kWhere, "法国"},
        {"谁知盘中餐,下一句是?", kNextLine, "知盘中餐"},
        {"一年有多少天", kHowMany, "一年有天"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.question);
        const QuestionShape shape = ShapeOf(Gbk(row.question));
        EXPECT_EQ(shape.frame, row.frame);
        EXPECT_EQ(Utf8(shape.quoted.empty() ? shape.unquoted : shape.quoted), row.cue);
    }
}

TEST(QuestionFrame, DifferentFramesRuleALineOutAndUnknownOnesDoNot) {
    EXPECT_EQ(FrameAgreement(kAuthor, kAuthor), 1.0);
    EXPECT_LE(FrameAgreement(kAuthor, kNextLine), 0.5);
    EXPECT_LE(FrameAgreement(kNextLine, kPreviousLine), 0.5);
    EXPECT_GT(FrameAgreement(0, kNextLine), 0.9);
    EXPECT_GT(FrameAgreement(kSource, kTitle), 0.9);
    EXPECT_GT(FrameAgreement(kWho, kNextLine), 0.9); // 谁 may be the verse's own
}

// The built-in banks as the window loads them, with a verse asked both ways.
struct Banks : test::BuiltInBanks {
    Banks() {
        for (const char* line :
             {"\"落落冷涧滨\"的上一句是?【杳杳寒山道】", "\"落落冷涧滨\"的下一句是?【啾啾常有鸟】"})
            main.Append(Gbk(line));
    }
};

std::string Answered(const ChosenAnswer& answer) {
    if (answer.candidates.empty()) return "";
    std::string out = answer.optionLetter ? std::string(1, answer.optionLetter) + " " : "";
    return out + Utf8(ExtractAnswer(answer.candidates[answer.chosen].line));
}

TEST(ChooseAnswer, TheFrameDecidesBetweenLinesOfTheSameVerse) {
    const Banks banks;
    const struct {
        const char* shown;
        const char* answer;
    } rows[] = {
        {"“春眠不觉晓”是谁写的", "孟浩然"},
        {"“床前明月光”的作者是谁", "李白"},
        {"床前明月光的后一句", "疑是地上霜"},
        {"春眠不觉晓，接下来一句是什么", "处处闻啼鸟"},
        {"「遥夜泛清瑟」出自哪位诗人？ A.韦庄 B.郑畋 C.贾岛 D.许浑", "D 许浑"},
        {"“春眠不觉晓”的作者是？\nA.李白\nB.孟浩然\nC.杜甫\nD.王维", "B 孟浩然"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        const ChosenAnswer answer = ChooseAnswer(banks.main, banks.check, Gbk(row.shown), 5);
        EXPECT_EQ(answer.verdict, AnswerVerdict::Sure);
        EXPECT_EQ(Answered(answer), row.answer);
    }
}

TEST(ChooseAnswer, OptionsRankTheLineWhoseAnswerTheyShow) {
    Bank main;
    for (const char* line :
         {"甲乙丙丁戊己庚辛,下一句是?【子丑寅卯】", "甲乙丙丁戊己庚壬,下一句是?【辰巳午未】"})
        main.Append(Gbk(line));
    // Without options the two lines are too close to tell apart; the options name one of them.
    const ChosenAnswer bare = ChooseAnswer(main, Bank(), Gbk("甲乙丙丁戊己庚癸,下一句是?"), 5);
    EXPECT_EQ(bare.verdict, AnswerVerdict::Unsure);
    EXPECT_EQ(bare.reason, UnsureReason::NotInBank); // 癸 is in neither line
    const ChosenAnswer shown = ChooseAnswer(
        main, Bank(), Gbk("甲乙丙丁戊己庚癸,下一句是?\nA.申酉戌亥\nB.辰巳午末\nC.天地玄黄\nD.宇宙洪荒"), 5);
    EXPECT_EQ(Utf8(shown.candidates.front().line), "甲乙丙丁戊己庚壬,下一句是?【辰巳午未】");
    // 癸 is in neither line, so the question may be another: the line is listed first, unsure,
    // and an unsure answer names no letter.
    EXPECT_EQ(shown.verdict, AnswerVerdict::Unsure);
    EXPECT_EQ(shown.optionLetter, 0);
}

TEST(ChooseAnswer, UnsureOrSilentRatherThanWrong) {
    const Banks banks;
    const struct {
        const char* name;
        const char* shown;
        AnswerVerdict verdict;
        UnsureReason reason;
    } rows[] = {
        {"上 misread: 上一句 and 下一句 tie", "“落落冷涧滨”的卞一句是？", AnswerVerdict::Unsure,
         UnsureReason::CloseAnswers},
        {"no option is a candidate's answer", "“春眠不觉晓”的作者是？ A.李白 B.杜甫 C.王维 D.白居易",
         AnswerVerdict::Unsure, UnsureReason::NoOptionMatches},
        {"a verse the banks do not hold", "“人工智能改变世界”的下一句是？", AnswerVerdict::NoMatch,
         UnsureReason::None},
        {"nothing but the frame", "下一句是什么？", AnswerVerdict::NoMatch, UnsureReason::None},
        {"a verse alone asks nothing: each line of it has its answer", "春眠不觉晓", AnswerVerdict::Unsure,
         UnsureReason::CloseAnswers},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ChosenAnswer answer = ChooseAnswer(banks.main, banks.check, Gbk(row.shown), 5);
        EXPECT_EQ(answer.verdict, row.verdict);
        EXPECT_EQ(answer.reason, row.reason);
        EXPECT_EQ(answer.verdict == AnswerVerdict::NoMatch, answer.candidates.empty());
    }
}

// A question whose every character and pair more than a thousand lines hold still finds them.
TEST(ChooseAnswer, FindsAQuestionThatManyLinesHold) {
    Bank main;
    for (int i = 0; i < 1001; ++i)
        main.Append(Gbk("春眠不觉晓,下一句是?【处处闻啼鸟】"));
    const ChosenAnswer answer = ChooseAnswer(main, Bank(), Gbk("春眠不觉晓,下一句是?"), 3);
    ASSERT_EQ(answer.candidates.size(), 3U);
    EXPECT_EQ(answer.verdict, AnswerVerdict::Sure);
    EXPECT_DOUBLE_EQ(answer.candidates[0].score, 1.0);
}

} // namespace
} // namespace zhidu
