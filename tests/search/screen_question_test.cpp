// Reading a quiz page: question numbers, blanks and options on lines of their own together, buttons
// under the options, and countdowns or clocks wherever the page shows them.
#include "search/answer_choice.h"
#include "search/page_timers.h"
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

// Each case gives a name that only labels failures, the page text as shown, and the reading that
// text must give.
struct Row {
    const char* name;
    const char* shown;
    const char* read;
};

// SCOPED_TRACE attaches the row's name to any failure inside the loop. EXPECT_EQ, unlike
// ASSERT_EQ, lets the later rows still run after one fails.
void ExpectReadings(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Reading(row.shown), row.read);
    }
}

// The leading line break puts each name on a line of its own once this is appended to a question.
// In the reading, the names are lettered A to D in the order of their lines.
constexpr const char* kNames = "\n孟浩然\n李白\n杜甫\n王维";
constexpr const char* kNamesRead = "\"春眠不觉晓\"的作者是谁? | A:孟浩然 B:李白 C:杜甫 D:王维";

TEST(ReadScreen, KeepsTheQuestionAndItsOptionsApartFromNumbersBlanksAndButtons) {
    // The strings built from unlettered plus a button are temporaries. Their c_str() pointers stay
    // valid because the ExpectReadings call is part of the same full expression.
    const std::string unlettered = std::string("“春眠不觉晓”的作者是谁？") + kNames;
    ExpectReadings({
        {"a number, a blank in mid-sentence, options on their own lines",
         "44.一刻钟是（　　）分钟\nA.5\nB.10\nC.15\nD.30", "一刻钟是()分钟 | A:5 B:10 C:15 D:30"},
        {"the same with a counter above", "第44/50题\n44.一刻钟是（ ）分钟\nA.5\nB.10\nC.15\nD.30",
         "一刻钟是()分钟 | A:5 B:10 C:15 D:30"},
        {"unlettered options, then a submit button", (unlettered + "\n提交").c_str(), kNamesRead},
        {"unlettered options, then the next question's button", (unlettered + "\n下一题").c_str(),
         kNamesRead},
        {"unlettered options, then a row of buttons", (unlettered + "\n上一题 下一题\n提交").c_str(),
         kNamesRead},
        {"lettered options, then the next question's button",
         "“春眠不觉晓”的作者是谁？\nA.孟浩然\nB.李白\nC.杜甫\n下一题",
         "\"春眠不觉晓\"的作者是谁? | A:孟浩然 B:李白 C:杜甫"},
        {"a counter's word in the question without a number stays", "一小时等于多少分钟？\nA.30\nB.60",
         "一小时等于多少分钟? | A:30 B:60"},
    });
}

// Unlettered options under the question keep their letters to the answer, buttons or not.
TEST(ReadScreen, UnletteredOptionsAboveButtonsAreAnsweredWithTheirLetter) {
    const test::BuiltInBanks banks;
    // 孟浩然 is the second line under the question, so the expected letter B comes from the order of
    // the lines. The 提交 button under them must not be counted as an option.
    const ChosenAnswer answer = ChooseAnswer(
        banks.main, banks.check, Gbk("“春眠不觉晓”的作者是谁？\n李白\n孟浩然\n杜甫\n王维\n提交"), 5);
    EXPECT_EQ(answer.verdict, AnswerVerdict::Sure);
    EXPECT_EQ(answer.optionLetter, 'B');
}

// The reading of the question alone: curly quotes become straight quotes and the full-width blank
// becomes (). Cases with option lines compare against this with kOptions appended.
constexpr const char* kAsked = "\"疑是地上霜\"的上一句是()";
constexpr const char* kOptions = " | A:床前明月光 B:举头望明月";

TEST(ReadScreen, LeavesCountdownsAndClocksOutWhereverTheyStand) {
    // Built once before the list so that its c_str() pointer lives for the whole test.
    const std::string withOptions = std::string(kAsked) + kOptions;
    ExpectReadings({
        {"after the question, with its word", "“疑是地上霜”的上一句是（　）剩余时间00:48", kAsked},
        {"after the question, full width", "“疑是地上霜”的上一句是（　）剩余时间００：４８", kAsked},
        {"before the question", "剩余时间 00:48 “疑是地上霜”的上一句是（　）", kAsked},
        {"inside the question, in brackets", "“疑是地上霜”（倒计时 30秒）的上一句是（　）", kAsked},
        {"minutes and seconds", "“疑是地上霜”的上一句是（　）倒计时：1分20秒", kAsked},
        {"a clock alone after the question", "“疑是地上霜”的上一句是（　） 00:48", kAsked},
        {"a clock alone before the question", "00:48 “疑是地上霜”的上一句是（　）", kAsked},
        {"seconds alone after the blank", "“疑是地上霜”的上一句是（　）48秒", kAsked},
        {"seconds alone after a question mark", "“疑是地上霜”的上一句是？ 48秒", "\"疑是地上霜\"的上一句是?"},
        {"a line of its own above", "倒计时 1分20秒\n“疑是地上霜”的上一句是（　）", kAsked},
        {"a line of its own between the question and its options",
         "“疑是地上霜”的上一句是（　）\n剩余 48 秒\nA.床前明月光\nB.举头望明月", withOptions.c_str()},
        {"a line of its own under the options",
         "“疑是地上霜”的上一句是（　）\nA.床前明月光\nB.举头望明月\n00:47", withOptions.c_str()},
        {"on the options' line", "“疑是地上霜”的上一句是（　）\nA.床前明月光 B.举头望明月 用时 00:12",
         withOptions.c_str()},
        // Times that are the question's own words stay.
        {"seconds in a statement", "一分钟等于60秒", "一分钟等于60秒"},
        {"a time of day in the question", "比赛于19:30开始", "比赛于19:30开始"},
        {"seconds as options", "一分钟是多少秒？\nA. 30秒\nB. 60秒", "一分钟是多少秒? | A:30秒 B:60秒"},
        {"a timer's word without a time", "剩余价值学说是谁提出的", "剩余价值学说是谁提出的"},
    });
}

// The timers are found in the text as shown, so that their place in a recognised picture is known.
TEST(TimerSpans, AreTheBytesOfTheTextAsShown) {
    const GbkText shown = Gbk("剩余 00:48 床前明月光，下一句是 （倒计时 ３０秒）");
    // Each span is a pair of byte offsets into the GBK text, begin inclusive and end exclusive, in
    // the order the timers appear.
    const std::vector<TextSpan> spans = TimerSpans(shown);
    // ASSERT rather than EXPECT, since the lines below index spans[1].
    ASSERT_EQ(spans.size(), 2U);
    EXPECT_EQ(Utf8(shown.substr(spans[0].begin, spans[0].end - spans[0].begin)), "剩余 00:48");
    EXPECT_EQ(Utf8(shown.substr(spans[1].begin, spans[1].end - spans[1].begin)), "（倒计时 ３０秒）");
    // Only the bytes of the two spans are removed. The spaces next to them stay, which is why the
    // result starts and ends with a space.
    EXPECT_EQ(Utf8(WithoutTimers(shown)), " 床前明月光，下一句是 ");
}

} // namespace
} // namespace zhidu
