// The two banks built into the program, checked byte for byte.
#include "bank/embedded_banks.h"

#include "commands/delete_duplicates.h"
#include "tests/support/gbk_literal.h"
#include "text/entry_format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zhidu {
namespace {

// One bank's expected bytes, line count and byte size; name labels its test instance.
struct Expected {
    const char* name;
    std::string_view bytes;
    std::size_t lines;
    std::size_t size;
};

class EmbeddedBank : public testing::TestWithParam<Expected> {};

TEST_P(EmbeddedBank, HasItsSizeAndFormat) {
    const Expected& bank = GetParam();
    EXPECT_EQ(bank.bytes.size(), bank.size);
    // ASSERT stops the test here, because the split and the byte total below rely on the text
    // ending with CR LF.
    ASSERT_TRUE(bank.bytes.size() >= 2 && bank.bytes.substr(bank.bytes.size() - 2) == "\r\n");
    const TextList lines = SplitText(bank.bytes, "\r\n");
    EXPECT_EQ(lines.size(), bank.lines);
    std::size_t total = 0;
    for (const GbkText& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        // Adds back the two separator bytes the split removed from each line.
        total += line.size() + 2;
        EXPECT_GE(line.size(), 16u);
        EXPECT_LE(line.size(), 385u);
        EXPECT_EQ(ToStandardForm(line), line);
        EXPECT_NO_THROW(test::Utf8(line)); // valid GBK throughout
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        const TextPos open = FindText(line, kOpenMark);
        // The open mark must stand past the line's first positions, and the first close mark after
        // it must be at the line's end.
        EXPECT_GT(open, 1);
        EXPECT_EQ(FindText(line, kCloseMark, open), static_cast<TextPos>(line.size()) - 1);
    }
    EXPECT_EQ(total, bank.bytes.size()); // no CR LF inside a line
}

TEST_P(EmbeddedBank, NoLineEqualsOrContainsAnother) {
    const TextList lines = SplitText(GetParam().bytes, "\r\n");
    // Each order tests a line only against the ones before it, so the reversed list covers the
    // other direction.
    TextList reversed(lines.rbegin(), lines.rend());
    EXPECT_EQ(DeleteDuplicates(lines), lines);       // none is in an earlier line
    EXPECT_EQ(DeleteDuplicates(reversed), reversed); // none is in a later line
}

// The name generator gives instances such as Banks/EmbeddedBank.HasItsSizeAndFormat/DefaultBank.
INSTANTIATE_TEST_SUITE_P(Banks, EmbeddedBank,
                         testing::Values(Expected{"DefaultBank", DefaultBank(), 3400, 163553},
                                         Expected{"SecondBank", SecondBank(), 930, 43419}),
                         [](const testing::TestParamInfo<Expected>& bank) { return bank.param.name; });

} // namespace
} // namespace zhidu
