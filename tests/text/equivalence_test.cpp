// The fast text functions against their literal references on random texts.
#include "bench/reference/text_reference.h"
#include "text/entry_format.h"

#include "tests/support/random_gbk.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

constexpr int kRounds = 20000;

TEST(Equivalence, SearchReplaceSplit) {
    test::RandomGbk random(7);
    for (int i = 0; i < kRounds; ++i) {
        const std::string text = random.Text(12);
        const std::string sought = random.Text(2);
        const TextPos start = random.Below(6) - 1;
        const bool fold = random.Below(4) == 0;
        SCOPED_TRACE(testing::PrintToString(text) + " / " + testing::PrintToString(sought));
        ASSERT_EQ(FindText(text, sought, start, fold), reference::FindText(text, sought, start, fold));
        const TextPos count = random.Below(4) - 1;
        ASSERT_EQ(ReplaceSubtext(text, sought, "#", start, count, !fold),
                  reference::ReplaceSubtext(text, sought, "#", start, count, !fold));
        ASSERT_EQ(SplitText(text, "\r\n"), reference::SplitText(text, "\r\n"));
        ASSERT_EQ(SplitText(text, sought), reference::SplitText(text, sought));
    }
}

TEST(Equivalence, StandardFormAndPinyinKey) {
    test::RandomGbk random(11);
    for (int i = 0; i < kRounds; ++i) {
        const std::string text = random.Text(16);
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string standard = ToStandardForm(text);
        ASSERT_EQ(standard, reference::ToStandardForm(text));
        ASSERT_EQ(ToStandardForm(standard), standard);
        ASSERT_EQ(PinyinInitials(text), reference::PinyinInitials(text));
        GbkText comparison = "#";
        AppendHalfWidthUpperCase(comparison, text);
        ASSERT_EQ(comparison, "#" + ToUpperCase(ToHalfWidth(text)));
    }
}

} // namespace
} // namespace zhidu
