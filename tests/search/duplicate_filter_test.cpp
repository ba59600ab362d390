#include "search/duplicate_filter.h"

#include "bench/reference/search_reference.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/random_bank.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

TEST(RemoveDuplicates, Cases) {
    struct Row {
        const char* name;
        TextList input;
        int mode;
        std::string expected;
        TextList listAfter;
    };
    const std::string fullWidthA = test::Gbk("ａ");
    const Row rows[] = {
        {"empty, mode 0", {}, 0, "", {}},
        {"empty, mode 1", {}, 1, "", {}},
        {"order of last occurrence", {"X", "Y", "X"}, 0, "Y\r\nX\r\n", {"X", "Y", "X"}},
        {"case and width folded", {"a", "A", fullWidthA}, 0, "A\r\n", {"a", "A", fullWidthA}},
        {"one item", {"abc"}, 0, "ABC\r\n", {"abc"}},
        {"repeated items only", {"X", "Y", "X", "Z", "Y", "Y"}, 1, "X\r\nY\r\n", {"X", "Y", "X", "Y", "Y"}},
        {"nothing repeated", {"X", "Y", "Z"}, 1, "", {}},
        {"empty item survives once", {"X", "", "Y", ""}, 0, "X\r\nY\r\n\r\n", {"X", "", "Y", ""}},
        {"mode 1 hands back comparison forms", {"x", "X"}, 1, "X\r\n", {"X", "X"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextList list = row.input;
        EXPECT_EQ(RemoveDuplicates(list, row.mode), row.expected);
        EXPECT_EQ(list, row.listAfter);
    }
}

TEST(RemoveDuplicates, MatchesThePairwiseFilterOnRandomLists) {
    test::RandomGbk random(23);
    for (int round = 0; round < 300; ++round) {
        const TextList input = test::RandomBank(random, random.Below(40));
        for (int mode : {0, 1}) {
            TextList ours = input;
            TextList theirs = input;
            ASSERT_EQ(RemoveDuplicates(ours, mode), reference::RemoveDuplicates(theirs, mode));
            ASSERT_EQ(ours, theirs);
        }
        TextList copy = input;
        ASSERT_EQ(RemoveDuplicateLines(input), SplitText(reference::RemoveDuplicates(copy, 0), "\r\n"));
    }
}

} // namespace
} // namespace zhidu
