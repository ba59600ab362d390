/*
 * Table tests for the entry-format functions: standard form, bank line, pinyin initials and answer
 * extraction, each row naming its case and comparing exact GBK bytes. A seeded property test ties
 * loading a line to the standard form of its bank line. An exhaustive test checks the facts a
 * raw-text search relies on, for every single byte and every pair with a high lead byte.
 */
#include "text/entry_format.h"

#include "tests/support/gbk_literal.h"
#include "tests/support/random_gbk.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

// One case: a name for SCOPED_TRACE, the input bytes and the exact bytes expected.
struct Row {
    const char* name;
    std::string input;
    std::string expected;
};

// The last row keeps its trail byte equal to 'a' in lower case, because it belongs to a
// double-byte character, while the free 'a' after it becomes 'A'.
TEST(ToStandardForm, Cases) {
    const Row rows[] = {
        {"empty", "", ""},
        {"comma and full stop", Gbk("你好，世界。"), Gbk("你好,世界.")},
        {"book title and question mark", Gbk("《红楼梦》的作者是？"), Gbk("<红楼梦>的作者是?")},
        {"both spaces removed", Gbk("a b　c"), "ABC"},
        {"full-width letters and digit", Gbk("ＡＢ１"), "AB1"},
        {"lines stay lines", Gbk("a，b\r\nc：d"), "A,B\r\nC:D"},
        {"quotes and colon", Gbk("“问”：答"), Gbk("\"问\":答")},
        {"stars and tilde", Gbk("☆★～"), "**~"},
        {"full-width lower case", Gbk("ａｂｃ"), "ABC"},
        {"unmapped marks stay", Gbk("、；！"), Gbk("、") + ";!"},
        {"lone lead byte dropped", "a\xD6", "A"},
        {"tab and LF kept", "a\tb\nc", "A\tB\nC"},
        {"trail bytes are not letters", "\x81\x61 a",
         "\x81\x61"
         "A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Printing the actual result through Utf8 makes a failing row readable.
        EXPECT_EQ(ToStandardForm(row.input), row.expected) << Utf8(ToStandardForm(row.input));
    }
}

// The result is in standard form. A missing closing quote costs the last byte, so the answer is
// empty.
TEST(ToBankLine, Cases) {
    const Row rows[] = {
        {"quoted pair", "\"abc\"=\"d\"", Gbk("ABC【D】")},
        {"full-width quotes", Gbk("“abc”=“d”"), Gbk("ABC【D】")},
        {"three quoted parts", "\"a\"=\"b\"=\"c\"", Gbk("A【B【C】")},
        {"already a bank line", Gbk("abc【d】"), Gbk("ABC【D】")},
        {"no quoted pair", "abc", "ABC"},
        {"spaces around the pair", Gbk(" \"问 题\" = \"答\" "), Gbk("问题【答】")},
        {"no closing quote replaces the last byte", "\"a\"=\"b", Gbk("A【】")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToBankLine(row.input), row.expected) << Utf8(ToBankLine(row.input));
    }
}

// Loading a line makes its standard form once where it holds no quoted pair, and again where it
// does: turning the pair into a bank line drops a byte, and the bytes after it may pair anew (here
// into a full-width space).
TEST(ToLoadedLine, IsTheStandardFormOfTheBankLine) {
    test::RandomGbk random(13);
    std::vector<std::string> raws = {"\xB0\xA1\xA1\xA2\"=\"x\"", "\"abc\"=\"d\"", "abc"};
    for (int round = 0; round < 3000; ++round) {
        std::string raw = random.Text(8);
        // When Below(3) gives 0, the text is wrapped as a quoted pair, so both the plain path and
        // the pair path are run.
        raws.push_back(random.Below(3) == 0 ? "\"" + raw + "\"=\"" + random.Text(3) + "\"" : raw);
    }
    for (const std::string& raw : raws)
        ASSERT_EQ(ToLoadedLine(raw), ToStandardForm(ToBankLine(raw))) << testing::PrintToString(raw);
}

// Only GB2312 Chinese characters add a letter, one per character, taken from the first reading.
TEST(PinyinInitials, Cases) {
    const Row rows[] = {
        {"help example", Gbk("善提本无树"), "STBWS"},
        {"empty", "", ""},
        {"no Chinese", Gbk("abc123，！Ａ"), ""},
        {"after ASCII", Gbk("ABC中"), "Z"},
        {"two characters", Gbk("中国"), "ZG"},
        {"lone lead byte at the end", Gbk("中") + "\xB9", "Z"},
        {"first readings", Gbk("安爱饿二欧一无中长行重都和提"), "AAEEOYWZCXZDHT"},
        {"outside GB2312 adds nothing", "\x81\x40" + Gbk("中"), "Z"},
        {"empty entries add nothing", Gbk("丶中"), "Z"},
        {"whole bank line", Gbk("床前明月光,下一句?【疑是地上霜】"), "CQMYGXYJYSDSS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PinyinInitials(row.input), row.expected);
    }
}

// A line with a close mark but no open mark yields the text before the mark.
TEST(ExtractAnswer, Cases) {
    const Row rows[] = {
        {"answer", Gbk("Q【A】"), "A"},      {"first of two", Gbk("Q【A】【B】"), "A"},
        {"no close mark", Gbk("Q【A"), ""},  {"empty answer", Gbk("Q【】"), ""},
        {"no open mark", Gbk("QA】"), "QA"}, {"empty line", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExtractAnswer(row.input), row.expected);
    }
}

// The facts the search over raw bank text relies on, against the standard form of every byte and
// of every double-byte pair.
TEST(StandardFormFacts, HoldForEveryCharacter) {
    // Every ASCII byte maps to at most one byte, only the space maps to nothing, and only = maps
    // to =.
    for (int b = 0; b < 0x80; ++b) {
        const GbkText standard = ToStandardForm(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(standard.empty(), b == kSpace) << b;
        EXPECT_EQ(standard == std::string(1, kEquals), b == kEquals) << b;
        EXPECT_LE(standard.size(), 1u) << b;
    }
    // All 128 lead bytes from 0x80 to 0xFF are paired with all 256 trail bytes, 32768 pairs,
    // including pairs no character uses.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const GbkText standard = ToStandardForm(pair);
            const auto at = testing::Message() << std::hex << lead << ' ' << trail;
            // IsChangedRow looks only at the lead byte, so every trail byte in an unchanged row
            // must come back as it went in.
            if (!IsChangedRow(static_cast<unsigned char>(lead))) {
                ASSERT_EQ(standard, pair) << at;
                continue;
            }
            ASSERT_TRUE(standard.size() <= 1 || standard == pair)
                << at; // never another double-byte character
            // These mirror the single-byte facts above: only the full-width space vanishes, and
            // only the full-width equals sign becomes the ASCII one.
            ASSERT_EQ(standard.empty(), pair == kFullWidthSpace) << at;
            ASSERT_EQ(standard == std::string(1, kEquals), pair == kFullWidthEquals) << at;
        }
    }
}

} // namespace
} // namespace zhidu
