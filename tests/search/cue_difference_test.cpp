// A question the bank lacks is never answered from the line that looks like it: a number, a side,
// a negation, another act or what is asked tells them apart, unless the recogniser itself was
// unsure of the character that differs.
#include "search/answer_choice.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;

Bank NearBank() {
    Bank bank;
    for (const char* line : {
             "能见度小于50米时,机动车最高车速是多少?【每小时20公里】",
             "男方不得早于多少周岁结婚?【22周岁】",
             "塞翁失马这个成语的意思是?【坏事在一定条件下可变为好事】",
             "道路交通安全法是哪一天施行的?【2004年5月1日】",
             "油锅着火时不能用水扑灭【正确】",
             "人体最大的器官是什么?【皮肤】",
         })
        bank.Append(Gbk(line));
    return bank;
}

ReadCertainty UnsureOf(const char* characters) {
    return {MatchCharacters(Gbk(characters))};
}

TEST(CueDifference, AQuestionTheBankLacksIsNeverSure) {
    const Bank bank = NearBank();
    const struct {
        const char* name;
        const char* shown;
        AnswerVerdict verdict;
    } rows[] = {
        {"the same question, reworded", "请问能见度小于50米的时候，机动车的最高车速是多少？",
         AnswerVerdict::Sure},
        {"the number written out", "能见度小于五十米时，机动车最高车速是多少", AnswerVerdict::Sure},
        {"another number", "能见度小于100米时，机动车最高车速是多少", AnswerVerdict::Unsure},
        {"the other sex", "女方不得早于多少周岁结婚", AnswerVerdict::Unsure},
        {"a negation turned", "男方可以早于多少周岁结婚", AnswerVerdict::Unsure},
        {"another act's date", "道路交通安全法是哪一天通过的", AnswerVerdict::Unsure},
        {"the source, not the meaning", "塞翁失马出自哪部典籍", AnswerVerdict::Unsure},
        {"a statement the bank does not make", "油锅着火时可以用锅盖盖灭", AnswerVerdict::Unsure},
        {"a qualifier the line lacks", "人体内部最大的器官是什么", AnswerVerdict::Unsure},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ChosenAnswer answer = ChooseAnswer(bank, Bank(), Gbk(row.shown), 5);
        // Unsure or silent: never sure.
        if (row.verdict == AnswerVerdict::Sure)
            EXPECT_EQ(answer.verdict, AnswerVerdict::Sure) << static_cast<int>(answer.reason);
        else
            EXPECT_NE(answer.verdict, AnswerVerdict::Sure);
    }
}

TEST(CueDifference, SaysWhatTellsTheQuestionApart) {
    const Bank bank = NearBank();
    const ChosenAnswer answer = ChooseAnswer(bank, Bank(), Gbk("女方不得早于多少周岁结婚？"), 5);
    ASSERT_EQ(answer.reason, UnsureReason::NotInBank);
    EXPECT_EQ(answer.difference.kinds, kSideDiffers);
    EXPECT_EQ(answer.difference.questionOnly, Gbk("女"));
    EXPECT_EQ(answer.difference.lineOnly, Gbk("男"));
    ASSERT_FALSE(answer.candidates.empty()); // the near line is listed, not chosen
}

// A character the recogniser was unsure of may be a misreading of the line's: the same pairs,
// misread there, stay sure; misread where it was sure, they do not.
TEST(CueDifference, ForgivesOnlyWhatTheRecogniserWasUnsureOf) {
    const Bank bank = NearBank();
    const struct {
        const char* name;
        const char* shown;
        const char* uncertain;
        AnswerVerdict verdict;
    } rows[] = {
        {"a look-alike read unsure", "能见度小于50米时,机动车最高车逮是多少?", "逮", AnswerVerdict::Sure},
        {"the same, read sure", "能见度小于50米时,机动车最高车逮是多少?", "", AnswerVerdict::Unsure},
        {"a side misread unsure", "劣方不得早于多少周岁结婚?", "劣", AnswerVerdict::Sure},
        {"a number misread unsure", "能见度小于60米时,机动车最高车速是多少?", "6", AnswerVerdict::Sure},
        {"another number read sure", "能见度小于60米时,机动车最高车速是多少?", "车", AnswerVerdict::Unsure},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ChosenAnswer answer = ChooseAnswer(bank, Bank(), Gbk(row.shown), 5, UnsureOf(row.uncertain));
        if (row.verdict == AnswerVerdict::Sure)
            EXPECT_EQ(answer.verdict, AnswerVerdict::Sure) << static_cast<int>(answer.reason);
        else
            EXPECT_NE(answer.verdict, AnswerVerdict::Sure);
    }
}

} // namespace
} // namespace zhidu
