/*
 * Checks DeleteDuplicates, which drops a bank line when its text already appears in the text of
 * the lines kept before it. Kept lines are joined with CR LF for this search, and a kept line that
 * holds a CR LF comes out as two lines. The table checks hand-picked cases, and each row is also
 * compared with reference::DeleteDuplicates. Two generators then feed the same comparison:
 * test::RandomBank with short or long lines, and LineEndRichBank, which builds lines from line-end
 * bytes, lead bytes and slices of earlier lines.
 */
#include "commands/delete_duplicates.h"

#include "bench/reference/search_reference.h"
#include "tests/support/random_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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
        {"an empty first line holds a lone CR LF", {"", "\r\n", "\r"}, {""}},
        {"empty bank", {}, {}},
        {"a line ending in CR matches a line end", {"AB", "B\r"}, {"AB"}},
        {"a line starting with LF matches a line start", {"AB", "CD", "\nC"}, {"AB", "CD"}},
        {"trail bytes do not match", {"\x81\x41", "A"}, {"\x81\x41", "A"}},
        {"a long line behind a trail byte stays",
         {"\x81\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F\x50", "ABCDEFGHIJKLMNOP"},
         {"\x81\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F\x50", "ABCDEFGHIJKLMNOP"}},
        {"a short line spanning a line end",
         {"0123456789", "abcdefghij", "89\r\nabc"},
         {"0123456789", "abcdefghij"}},
        {"a long line spanning a line end",
         {"0123456789", "abcdefghij", "3456789\r\nabcdefghij\r\n"},
         {"0123456789", "abcdefghij"}},
        {"a line spanning three lines",
         {"0123456789", "ab", "cdefghijklmn", "89\r\nab\r\ncdefg"},
         {"0123456789", "ab", "cdefghijklmn"}},
        {"a line that went is not in the kept text",
         {"0123456789", "2345", "abcdefghij", "789\r\n2345"},
         {"0123456789", "abcdefghij", "789", "2345"}},
        {"a CR inside a kept line", {"AB\rCDEFGHIJKLMN", "\rCDEFGHIJ", "B\rC"}, {"AB\rCDEFGHIJKLMN"}},
        {"a CR paired with a lone lead byte starts no match",
         {"0123456789\x81", "\r\nabcdefghijklmn", "\x81\r\n"},
         {"0123456789\x81\r\n", "abcdefghijklmn"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeleteDuplicates(row.input), row.expected);
        // A row fails if the result differs from its written expectation or from the reference
        // scan.
        EXPECT_EQ(DeleteDuplicates(row.input), reference::DeleteDuplicates(row.input));
        // A kept line with a CR LF comes out as two lines, which a second pass may delete.
        if (std::all_of(row.input.begin(), row.input.end(),
                        [](const GbkText& line) { return RejoinsAsItself(line); })) {
            // Only for these rows is a second pass required to give the same lines as the first.
            EXPECT_EQ(DeleteDuplicates(DeleteDuplicates(row.input)), DeleteDuplicates(row.input));
        }
    }
}

TEST(DeleteDuplicates, MatchesTheLiteralScanOnRandomBanks) {
    // A fixed seed makes every run test the same banks.
    test::RandomGbk random(29);
    for (int round = 0; round < 400; ++round) {
        // Short lines are watched, long ones looked up in the index.
        const int maxChars = round % 2 == 0 ? 8 : 40;
        const TextList lines = test::RandomBank(random, random.Below(60), maxChars);
        // The whole failing bank is printed so that the case can be rerun by hand.
        ASSERT_EQ(DeleteDuplicates(lines), reference::DeleteDuplicates(lines))
            << testing::PrintToString(lines);
    }
}

// Lines made of few distinct pieces, many of them CR, LF and lone lead bytes, and pieces of the
// text of earlier lines joined with CR LF, so that lines often span line ends of the kept text.
TextList LineEndRichBank(std::mt19937& rng, int size) {
    // The pieces mix ASCII letters, CR, LF, CR LF, a lone lead byte, two-byte sequences and a lead
    // byte followed by CR, so lines often split or pair bytes at line ends.
    static const char* const kPieces[] = {"A",    "B",        "\r",       "\n",       "\r\n",
                                          "\x81", "\xB0\xA1", "\x81\x41", "\xA3\xBD", "\x81\r"};
    // The lambda draws from 0 to n-1, so n must be at least 1. Every call here keeps that: the
    // bank is non-empty where it is used, joined always ends in CR LF, and joined.size() - from is
    // at least 1.
    auto below = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    TextList bank;
    for (int i = 0; i < size; ++i) {
        // Once the bank has lines, about one new line in three is a slice of earlier lines instead
        // of pieces.
        if (!bank.empty() && below(3) == 0) {
            GbkText joined;
            // Joins up to three consecutive earlier lines from a random start, each followed by CR
            // LF, with fewer near the end. For example, bank {A, B} with start 1 gives B\r\n.
            for (std::size_t j = below(bank.size()), k = 0; j < bank.size() && k < 3; ++j, ++k)
                joined.append(bank[j]).append("\r\n");
            // The slice starts at any byte and takes 1 to joined.size() - from bytes. It can
            // therefore begin or end between CR and LF, or inside a two-byte sequence.
            const std::size_t from = below(joined.size());
            bank.push_back(joined.substr(from, below(joined.size() - from) + 1));
            continue;
        }
        GbkText line;
        // Takes 0 to 15 pieces; a draw of 0 gives an empty line.
        for (std::size_t k = below(16); k > 0; --k)
            line += kPieces[below(std::size(kPieces))];
        bank.push_back(line);
    }
    return bank;
}

TEST(DeleteDuplicates, MatchesTheLiteralScanOnBanksRichInLineEnds) {
    std::mt19937 rng(17);
    for (int round = 0; round < 1500; ++round) {
        // Bank sizes cycle from 1 to 50 over the rounds.
        const TextList lines = LineEndRichBank(rng, 1 + round % 50);
        ASSERT_EQ(DeleteDuplicates(lines), reference::DeleteDuplicates(lines))
            << testing::PrintToString(lines);
    }
}

} // namespace
} // namespace zhidu
