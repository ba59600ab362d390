/*
 * Tests RemoveDuplicates, which returns the items it keeps in comparison form, each ended by CRLF,
 * and rewrites the list it is given according to the mode. Fixed cases pin down order, folding and
 * the empty item. Random lists are compared with a pairwise reference filter, and
 * RemoveDuplicateLines is compared with that filter's mode-0 text.
 */
#include "search/duplicate_filter.h"

#include "bench/reference/search_reference.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/random_bank.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

// The rows show two modes. EveryItem returns each folded item once, ordered by its last
// occurrence, and leaves the list unchanged. RepeatedItems returns only items seen more than once,
// and the list keeps just those occurrences in comparison form, or becomes empty when nothing
// repeats.
TEST(RemoveDuplicates, Cases) {
    struct Row {
        const char* name;
        TextList input;
        FilterMode mode;
        std::string expected;
        TextList listAfter;
    };
    // The full-width ａ in GBK folds together with a and A, so the three give one "A".
    const std::string fullWidthA = test::Gbk("ａ");
    const Row rows[] = {
        {"empty, every item", {}, FilterMode::EveryItem, "", {}},
        {"empty, repeated items", {}, FilterMode::RepeatedItems, "", {}},
        {"order of last occurrence", {"X", "Y", "X"}, FilterMode::EveryItem, "Y\r\nX\r\n", {"X", "Y", "X"}},
        {"case and width folded",
         {"a", "A", fullWidthA},
         FilterMode::EveryItem,
         "A\r\n",
         {"a", "A", fullWidthA}},
        {"one item", {"abc"}, FilterMode::EveryItem, "ABC\r\n", {"abc"}},
        {"repeated items only",
         {"X", "Y", "X", "Z", "Y", "Y"},
         FilterMode::RepeatedItems,
         "X\r\nY\r\n",
         {"X", "Y", "X", "Y", "Y"}},
        {"nothing repeated", {"X", "Y", "Z"}, FilterMode::RepeatedItems, "", {}},
        {"empty item survives once",
         {"X", "", "Y", ""},
         FilterMode::EveryItem,
         "X\r\nY\r\n\r\n",
         {"X", "", "Y", ""}},
        {"repeated items hands back comparison forms",
         {"x", "X"},
         FilterMode::RepeatedItems,
         "X\r\n",
         {"X", "X"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list is copied because RemoveDuplicates changes it in place and the rows are const.
        TextList list = row.input;
        EXPECT_EQ(RemoveDuplicates(list, row.mode), row.expected);
        EXPECT_EQ(list, row.listAfter);
    }
}

TEST(RemoveDuplicates, MatchesThePairwiseFilterOnRandomLists) {
    test::RandomGbk random(23);
    for (int round = 0; round < 300; ++round) {
        const TextList input = test::RandomBank(random, random.Below(40));
        for (FilterMode mode : {FilterMode::EveryItem, FilterMode::RepeatedItems}) {
            TextList ours = input;
            TextList theirs = input;
            // The mode is passed to the reference as its integer value, so the enum's values must
            // line up with the reference's mode numbers.
            ASSERT_EQ(RemoveDuplicates(ours, mode),
                      reference::RemoveDuplicates(theirs, static_cast<int>(mode)));
            ASSERT_EQ(ours, theirs);
        }
        TextList copy = input;
        ASSERT_EQ(RemoveDuplicateLines(input), SplitText(reference::RemoveDuplicates(copy, 0), kLineEnd));
    }
}

} // namespace
} // namespace zhidu
