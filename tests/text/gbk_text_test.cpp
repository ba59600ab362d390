/*
 * Tests for the GBK text functions, which count 1-based byte positions and read a byte of 0x80 or
 * above as the lead of a two-byte character. The cases pin down the edges: starts at zero or below
 * count as 1, a trail byte is never matched as the ASCII letter it equals, and a sought text
 * spanning two characters is not found. A lone lead byte at the end is kept by some functions and
 * dropped by others. Further groups cover cutting, replacing, splitting on CR LF, width and case
 * maps, syllable initials, number text and byte buffers.
 */
#include "text/gbk_text.h"

#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;

// 中 is D6 D0; a character whose trail byte is 'A' (0x41) is 81 41.
const std::string kZhong = "\xD6\xD0";
// A trail byte equal to 'A' lets the rows check that matches start only at character boundaries.
const std::string kTrailA = "\x81\x41";

TEST(FindText, Cases) {
    struct Row {
        const char* name;
        std::string text, sought;
        TextPos start;
        bool ignoreCase;
        TextPos expected;
    };
    // Expected values are 1-based byte positions, or -1 when nothing is found. In 81 41 41 the 'A'
    // at byte 2 is a trail byte, so the match is at 3. Started at 2, that byte is taken as a
    // boundary, so the match is at 2. An empty sought text matches at the start, unless the text
    // is empty or the start is past the end.
    const Row rows[] = {
        {"plain", "abcabc", "bc", 1, false, 2},
        {"sought longer", "abc", "abcd", 1, false, -1},
        {"empty sought", "abc", "", 1, false, 1},
        {"both empty", "", "", 1, false, -1},
        {"empty text", "", "a", 1, false, -1},
        {"across a character boundary", Gbk("中国"), "\xD0\xB9", 1, false, -1},
        {"trail byte not matched", kTrailA + "A", "A", 1, false, 3},
        {"exact bytes", "ABC", "abc", 1, false, -1},
        {"ignore case", "ABC", "abc", 1, true, 1},
        {"ignore case leaves double bytes", "\xC1\xE1", "\xC1\xC1", 1, true, -1},
        {"from position 3", "abcabc", "bc", 3, false, 5},
        {"start 0 counts as 1", "abcabc", "bc", 0, false, 2},
        {"start below 0", "abcabc", "bc", -7, false, 2},
        {"start beyond the end", "abcabc", "bc", 9, false, -1},
        {"empty sought past the end", "abc", "", 4, false, -1},
        {"start on a trail byte takes it as a boundary", kTrailA + "A", "A", 2, false, 2},
        {"lone lead byte at the end matched", "a\xD6", "\xD6", 1, false, 2},
        {"lone lead byte ends the scan", "a\xD6", "x", 1, false, -1},
        {"Chinese in Chinese", Gbk("善提本无树"), Gbk("本无"), 1, false, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindText(row.text, row.sought, row.start, row.ignoreCase), row.expected);
    }
}

// Counts are in bytes, so TextLeft can split 中 and keep only its lead byte. CharCode reads bytes
// as signed: D6 is 214, and 214 - 256 gives -42. Outside the text CharCode gives 0, and its
// position defaults to 1.
TEST(TextCuts, LeftMidCharCode) {
    EXPECT_EQ(TextLeft("abc", 5), "abc");
    EXPECT_EQ(TextLeft("abc", 0), "");
    EXPECT_EQ(TextLeft("abc", -1), "");
    EXPECT_EQ(TextLeft(kZhong, 1), "\xD6");
    EXPECT_EQ(TextMid("abcdef", 3, 2), "cd");
    EXPECT_EQ(TextMid("abcdef", 5, 10), "ef");
    EXPECT_EQ(TextMid("abc", 4, 1), "");
    EXPECT_EQ(TextMid("abc", 0, 1), "");
    EXPECT_EQ(TextMid("abc", 1, 0), "");
    EXPECT_EQ(CharCode(kZhong, 1), -42);
    EXPECT_EQ(CharCode(kZhong, 2), -48);
    EXPECT_EQ(CharCode("a", 1), 97);
    EXPECT_EQ(CharCode("a", 0), 0);
    EXPECT_EQ(CharCode("a", 2), 0);
    EXPECT_EQ(CharCode("abc"), 97);
}

// Positions are 1-based, and 0 acts as 1. A length past the end is clipped, a position past the
// end appends, and a negative length inserts without removing anything.
TEST(ReplaceAt, Cases) {
    EXPECT_EQ(ReplaceAt("abc", 1, 1), "bc");
    EXPECT_EQ(ReplaceAt("abc", 3, 1, "X"), "abX");
    EXPECT_EQ(ReplaceAt("abc", 2, 10, "X"), "aX");
    EXPECT_EQ(ReplaceAt("abc", 9, 1, "X"), "abcX");
    EXPECT_EQ(ReplaceAt("a", 1, 1), "");
    EXPECT_EQ(ReplaceAt("abc", 2, -1, "X"), "aXbc");
    EXPECT_EQ(ReplaceAt("abc", 0, 1, "X"), "Xbc");
}

// Matches do not overlap, and the scan resumes after the inserted text, so "aa" becomes "aaaa"
// instead of looping. The optional arguments are the start, the count and a case-sensitive flag.
TEST(ReplaceSubtext, Cases) {
    EXPECT_EQ(ReplaceSubtext("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceSubtext("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceSubtext("", "a", "x"), "");
    EXPECT_EQ(ReplaceSubtext("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(ReplaceSubtext(Gbk("中国"), "\xD0\xB9", "x"), Gbk("中国"));
    EXPECT_EQ(ReplaceSubtext("abab", "b", "", 1, 1), "aab");
    EXPECT_EQ(ReplaceSubtext("abab", "b", "x", 3), "abax");
    EXPECT_EQ(ReplaceSubtext("abab", "b", "x", 1, 0), "abab");
    EXPECT_EQ(ReplaceSubtext("aBab", "b", "x", 1, -1, false), "axax");
    // A one-byte sought text walks to the last byte and drops a lone lead byte there.
    EXPECT_EQ(ReplaceSubtext("ab\xD6", "a", "x"), "xb");
    // With a two-byte sought text, the same trailing lone lead byte is kept.
    EXPECT_EQ(ReplaceSubtext("ab\xD6", "ab", "x"), "x\xD6");
}

// A final delimiter adds no piece, but an empty piece between two delimiters stays. After a lead
// byte, CR is a trail byte, so nothing splits there.
TEST(SplitText, CrLfCases) {
    struct Row {
        const char* name;
        std::string text;
        TextList expected;
    };
    const Row rows[] = {
        {"two lines", "a\r\nb", {"a", "b"}},
        {"final delimiter adds nothing", "a\r\nb\r\n", {"a", "b"}},
        {"empty middle piece stays", "a\r\n\r\nb", {"a", "", "b"}},
        {"leading delimiter", "\r\na", {"", "a"}},
        {"delimiter alone", "\r\n", {""}},
        {"empty text", "", {}},
        {"trailing empty line", "a\r\n\r\n", {"a", ""}},
        {"no delimiter", "abc", {"abc"}},
        {"lone CR and LF stay", "a\nb\rc", {"a\nb\rc"}},
        {"CR as a trail byte is not a delimiter", "\xD6\r\nx", {"\xD6\r\nx"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SplitText(row.text, "\r\n"), row.expected);
    }
}

// The delimiter defaults to a comma. A maximum keeps only that many pieces, a maximum of zero or
// below gives none, and an empty delimiter returns the whole text as one piece.
TEST(SplitText, DefaultsAndMaximum) {
    EXPECT_EQ(SplitText("a,b"), (TextList{"a", "b"}));
    EXPECT_EQ(SplitText("a,b,c", ",", 2), (TextList{"a", "b"}));
    EXPECT_EQ(SplitText("a,b", ",", 0), TextList{});
    EXPECT_EQ(SplitText("a,b", ",", -3), TextList{});
    EXPECT_EQ(SplitText("a,b", ""), TextList{"a,b"});
}

// RemoveAllSpaces drops both kinds of space but keeps tabs and line breaks. ToHalfWidth keeps
// Chinese punctuation that has no ASCII twin. The case maps touch only ASCII letters, never
// full-width letters or trail bytes. A trailing lone lead byte is dropped by RemoveAllSpaces and
// ToHalfWidth, but kept by ToUpperCase.
TEST(CharacterMaps, SpacesWidthAndCase) {
    EXPECT_EQ(RemoveAllSpaces(" \xA1\xA1 \xA1\xA1"), "");
    EXPECT_EQ(RemoveAllSpaces("a\tb\r\nc d"), "a\tb\r\ncd");
    EXPECT_EQ(RemoveAllSpaces("a\xD6"), "a");
    EXPECT_EQ(ToHalfWidth(Gbk("！Ａｚ０")), "!Az0");
    EXPECT_EQ(ToHalfWidth("\xA1\xA1"), " ");
    EXPECT_EQ(ToHalfWidth(Gbk("☆★～￥￣")), "**~$~");
    EXPECT_EQ(ToHalfWidth(Gbk("、。“”《》中")), Gbk("、。“”《》中"));
    EXPECT_EQ(ToHalfWidth("plain ASCII"), "plain ASCII");
    EXPECT_EQ(ToHalfWidth("a\xA3"), "a");
    EXPECT_EQ(ToUpperCase("abcXYZ"), "ABCXYZ");
    EXPECT_EQ(ToLowerCase("abcXYZ"), "abcxyz");
    EXPECT_EQ(ToUpperCase(Gbk("ａ")), Gbk("ａ"));
    EXPECT_EQ(ToUpperCase("\x81\x61"), "\x81\x61");
    EXPECT_EQ(ToLowerCase("\x81\x41"), "\x81\x41");
    EXPECT_EQ(ToUpperCase("a\xD6"), "A\xD6");
}

// A reading number of 0 counts as 1, and a number past the last reading gives an empty text.
// Syllables with no initial return the whole syllable, such as an or er, while y and w count as
// initials.
TEST(SyllableInitial, FirstAndSecondReadings) {
    struct Row {
        const char* character;
        int n;
        const char* expected;
    };
    const Row rows[] = {
        {"中", 1, "zh"}, {"安", 1, "an"}, {"一", 1, "y"},  {"女", 1, "n"},  {"长", 1, "ch"}, {"国", 1, "g"},
        {"五", 1, "w"},  {"鱼", 1, "y"},  {"爱", 1, "ai"}, {"饿", 1, "e"},  {"二", 1, "er"}, {"欧", 1, "ou"},
        {"啊", 1, "a"},  {"哦", 1, "o"},  {"恩", 1, "en"}, {"长", 2, "zh"}, {"中", 2, ""},   {"中", 0, "zh"},
        {"行", 3, "h"},  {"行", 4, ""},   {"Ａ", 1, ""},   {"丶", 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.character) + " reading " + std::to_string(row.n));
        EXPECT_EQ(SyllableInitial(Gbk(row.character), row.n), row.expected);
    }
    EXPECT_EQ(SyllableInitial("a"), "");
    EXPECT_EQ(SyllableInitial("1"), "");
    EXPECT_EQ(SyllableInitial(""), "");
    EXPECT_EQ(SyllableInitial("\xD7\xFA"), ""); // unassigned
}

// ToHexText writes upper-case digits with no leading zeros and shows -1 as its 32-bit
// two's-complement pattern. BytesToText stops at the first zero byte, and TextLength counts bytes,
// so 中 has length 2.
TEST(NumbersAndBuffers, Cases) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(7), "7");
    EXPECT_EQ(IntToText(3400), "3400");
    EXPECT_EQ(IntToText(-12), "-12");
    EXPECT_EQ(ToHexText(0), "0");
    EXPECT_EQ(ToHexText(10), "A");
    EXPECT_EQ(ToHexText(37), "25");
    EXPECT_EQ(ToHexText(255), "FF");
    EXPECT_EQ(ToHexText(-1), "FFFFFFFF");
    EXPECT_EQ(JoinTexts({}), "");
    EXPECT_EQ(JoinTexts({"a", "", "bc"}), "abc");
    EXPECT_EQ(BytesToText(std::string("ab\0c", 4)), "ab");
    EXPECT_EQ(BytesLength(TextToBytes("abc")), 3);
    EXPECT_EQ(EmptyBytes(3), std::string(3, '\0'));
    EXPECT_EQ(EmptyBytes(-1), "");
    EXPECT_EQ(TextLength(kZhong), 2);
}

} // namespace
} // namespace zhidu
