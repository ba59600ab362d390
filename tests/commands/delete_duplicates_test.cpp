#include "commands/delete_duplicates.h"

#include "bench/reference/search_reference.h"
#include "tests/support/random_bank.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

TEST(DeleteDuplicates, Cases) {
    struct Row {
        const char* name;
        TextList input, expected;
    };
    const Row rows[] = {
        {"equal lines", {"A", "B", "A"}, {"A", "B"}},
        {"a part of an earlier line", {"XYZ", "YZ"}, {"XYZ"}},
        {"an earlier part stays", {"YZ", "XYZ"}, {"YZ", "XYZ"}},
        {"empty first line stays", {"", "A", "", "B"}, {"", "A", "B"}},
        {"empty bank", {}, {}},
        {"a line ending in CR matches a line end", {"AB", "B\r"}, {"AB"}},
        {"a line starting with LF matches a line start", {"AB", "CD", "\nC"}, {"AB", "CD"}},
        {"trail bytes do not match", {"\x81\x41", "A"}, {"\x81\x41", "A"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeleteDuplicates(row.input), row.expected);
        EXPECT_EQ(DeleteDuplicates(DeleteDuplicates(row.input)), DeleteDuplicates(row.input));
    }
}

TEST(DeleteDuplicates, MatchesTheLiteralScanOnRandomBanks) {
    test::RandomGbk random(29);
    for (int round = 0; round < 400; ++round) {
        // Short lines are decided up front, long ones through the index.
        const int maxChars = round % 2 == 0 ? 8 : 40;
        const TextList lines = test::RandomBank(random, random.Below(60), maxChars);
        ASSERT_EQ(DeleteDuplicates(lines), reference::DeleteDuplicates(lines)) << testing::PrintToString(lines);
    }
}

} // namespace
} // namespace zhidu
