// The fast text functions against their literal references on random texts.
#include "bench/reference/text_reference.h"
#include "text/byte_search.h"
#include "text/entry_format.h"
#include "text/work_parts.h"

#include "tests/support/random_gbk.h"

#include <gtest/gtest.h>

#include <random>

namespace zhidu {
namespace {

// Each test seeds its own generator, so a failing round repeats on every run.
constexpr int kRounds = 20000;

TEST(Equivalence, SearchReplaceSplit) {
    test::RandomGbk random(7);
    for (int i = 0; i < kRounds; ++i) {
        const std::string text = random.Text(12);
        const std::string sought = random.Text(2);
        // Subtracting one lets the start fall to zero or below, which FindText counts as the first
        // byte.
        const TextPos start = random.Below(6) - 1;
        // ReplaceSubtext takes its last flag as a case-sensitive switch, so passing !fold asks it
        // for the same folding as FindText.
        const bool fold = random.Below(4) == 0;
        SCOPED_TRACE(testing::PrintToString(text) + " / " + testing::PrintToString(sought));
        ASSERT_EQ(FindText(text, sought, start, fold), reference::FindText(text, sought, start, fold));
        // A count of 0 replaces nothing, and -1 replaces every match, as the ReplaceSubtext cases
        // show.
        const TextPos count = random.Below(4) - 1;
        ASSERT_EQ(ReplaceSubtext(text, sought, "#", start, count, !fold),
                  reference::ReplaceSubtext(text, sought, "#", start, count, !fold));
        ASSERT_EQ(SplitText(text, "\r\n"), reference::SplitText(text, "\r\n"));
        ASSERT_EQ(SplitText(text, sought), reference::SplitText(text, sought));
        // The scan steps one byte for ASCII and two for a lead byte, and stops when fewer than two
        // bytes remain. For "a\xD6", p goes from 0 to 1, p + 1 equals the size, and text[1] is
        // high, so the text ends in a lone lead byte.
        std::size_t p = 0; // the character scan from the start
        while (p + 1 < text.size())
            p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1;
        ASSERT_EQ(EndsInLoneLeadByte(text),
                  p + 1 == text.size() && static_cast<unsigned char>(text[p]) >= 0x80);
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
        // Starting from "#" checks that AppendHalfWidthInCase appends after the bytes already
        // there.
        GbkText comparison = "#";
        AppendHalfWidthInCase(comparison, text, LetterCase::Upper);
        ASSERT_EQ(comparison, "#" + ToUpperCase(ToHalfWidth(text)));
    }
}

// Lengths around the 16- and 64-byte steps of the wide comparisons, bytes from a small alphabet so
// that partial matches are common.
TEST(Equivalence, ByteSearches) {
    std::mt19937 rng(13);
    // The length is passed explicitly because the alphabet holds a zero byte, which would end a C
    // string.
    const std::string alphabet("ab\xA1\xD6\x00\x1A", 6);
    auto randomBytes = [&](std::size_t n) {
        std::string bytes(n, ' ');
        for (char& c : bytes)
            c = alphabet[rng() % alphabet.size()];
        return bytes;
    };
    for (int i = 0; i < kRounds; ++i) {
        const std::string text = randomBytes(rng() % 150);
        const std::string sought = randomBytes(rng() % 5);
        // The start can be one past the end. There the expectation spells out npos rather than
        // relying on find.
        const std::size_t from = rng() % (text.size() + 2);
        SCOPED_TRACE(testing::PrintToString(text) + " / " + testing::PrintToString(sought));
        ASSERT_EQ(FindBytes(text, sought, from),
                  from > text.size() ? std::string::npos : text.find(sought, from));
        const char a = alphabet[rng() % alphabet.size()];
        const char b = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(HoldsEitherByte(text, a, b), text.find_first_of(std::string{a, b}) != std::string::npos);
    }
}

// The ASCII space and equals sign anywhere; their full-width forms only where a character starts.
bool HoldsSpaceOrEqualsLiterally(std::string_view text) {
    // The ASCII marks count at any byte, even where that byte is a trail byte.
    if (text.find_first_of(" =") != std::string_view::npos) return true;
    // Stepping by characters means a full-width pair is seen only where a character starts, never
    // across a trail byte and the next lead byte.
    for (std::size_t i = 0; i + 1 < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1) {
        const std::string_view pair = text.substr(i, 2);
        if (pair == kFullWidthSpace || pair == kFullWidthEquals) return true;
    }
    return false;
}

TEST(Equivalence, SpaceOrEqualsSearch) {
    std::mt19937 rng(17);
    const std::string alphabet("a \xA1\xA3\xBD=\xD6", 7);
    for (int i = 0; i < kRounds; ++i) {
        std::string text(rng() % 150, 'x');
        for (char& c : text)
            c = rng() % 4 == 0 ? alphabet[rng() % alphabet.size()] : '\xD6';
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_EQ(HoldsSpaceOrEquals(text), HoldsSpaceOrEqualsLiterally(text));
    }
}

// A large text is read in two halves at once, or one after the other when no thread can start: a
// byte in either half, or in neither.
TEST(Equivalence, ByteSearchInHalves) {
    for (const bool threadsStart : {true, false}) {
        SCOPED_TRACE(threadsStart ? "threads start" : "no thread starts");
        // While the override is held, the work is split in two and the threads either start or do
        // not. This runs both the parallel path and the one-after-the-other path.
        const WorkSplitOverride split(2, threadsStart);
        // 9 << 20 is 9,437,184 bytes.
        std::string large(9 << 20, 'x');
        EXPECT_FALSE(HoldsEitherByte(large, '\0', '\x1A'));
        // The sought byte is put just before the midpoint, then reset, then put at the very end.
        // The second search can therefore find only the last byte.
        large[large.size() / 2 - 1] = '\x1A';
        EXPECT_TRUE(HoldsEitherByte(large, '\0', '\x1A'));
        large[large.size() / 2 - 1] = 'x';
        large.back() = '\0';
        EXPECT_TRUE(HoldsEitherByte(large, '\0', '\x1A'));
    }
}

} // namespace
} // namespace zhidu
