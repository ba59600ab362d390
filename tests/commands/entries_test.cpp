/*
 * Tests the commands that add, find, remove and replace entries in a small Bank, and
 * SymbolProcessedText on a table of inputs. Each command test checks the resulting lines. Where a
 * line is added or changed, it also checks that the bank's TextKey for it equals MatchKey of its
 * text.
 */
#include "commands/entries.h"
#include "commands/symbol_processing.h"

#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;

TEST(AddEntryIfNew, RefusesWhatALineContains) {
    // AddEntryIfNew refuses text that some line already contains, even if both its boxes are
    // empty. It accepts text that merely contains a line.
    Bank bank = Bank(TextList{Gbk("床前明月光【疑是地上霜】"), Gbk("问【】")});
    EXPECT_FALSE(AddEntryIfNew(bank, Gbk("前明月光【疑是地上霜】"))); // part of a line
    EXPECT_FALSE(AddEntryIfNew(bank, Gbk("【】")));                   // both boxes empty
    EXPECT_EQ(bank.Size(), 2u);
    EXPECT_TRUE(AddEntryIfNew(bank, Gbk("床前明月光【疑是地上霜】!"))); // contains a line: accepted
    EXPECT_EQ(bank.Size(), 3u);
    EXPECT_EQ(bank.Line(2), Gbk("床前明月光【疑是地上霜】!"));
    // The added line's stored key is checked against a fresh MatchKey of its text.
    EXPECT_EQ(bank.TextKey(2), MatchKey(bank.Line(2)));
}

TEST(FindEntryLine, PrefersAnEqualLineOverAnEarlierContainingOne) {
    const Bank bank = Bank(TextList{"ABC", "", "AB", "XAB"});
    EXPECT_EQ(FindEntryLine(bank, "AB"), 2u);
    EXPECT_EQ(FindEntryLine(bank, "B"), 0u);
    EXPECT_EQ(FindEntryLine(bank, "XA"), 3u);
    EXPECT_EQ(FindEntryLine(bank, ""), 1u);
    EXPECT_EQ(FindEntryLine(bank, "Q"), std::nullopt);
    EXPECT_EQ(FindEntryLine(Bank(TextList{"ABC"}), ""), 0u); // the empty text is in every non-empty line
}

TEST(RemoveEntry, TheLineFindEntryLineNamesAndNothingForAnEmptyText) {
    Bank bank = Bank(TextList{"ABC", "AB", "XY"});
    EXPECT_FALSE(RemoveEntry(bank, "")); // would otherwise take the first non-empty line
    EXPECT_FALSE(RemoveEntry(bank, "Q"));
    EXPECT_EQ(bank.Lines(), (TextList{"ABC", "AB", "XY"}));
    EXPECT_TRUE(RemoveEntry(bank, "AB"));
    EXPECT_EQ(bank.Lines(), (TextList{"ABC", "XY"}));
    // With AB gone, B is now found in ABC at index 0, and that line is removed.
    EXPECT_TRUE(RemoveEntry(bank, "B"));
    EXPECT_EQ(bank.Lines(), (TextList{"XY"}));
    EXPECT_EQ(bank.TextKey(0), MatchKey("XY"));
}

TEST(ReplaceEntry, MovesTheEqualLineToTheEndAndRefusesEmptyTexts) {
    Bank bank = Bank(TextList{"ABC", "AB", "XY"});
    // The equal line AB is taken from index 1 and AB2 is appended. ABC stays in place even though
    // it contains AB.
    EXPECT_TRUE(ReplaceEntry(bank, "AB", "AB2"));
    EXPECT_EQ(bank.Lines(), (TextList{"ABC", "XY", "AB2"}));
    EXPECT_EQ(bank.TextKey(2), MatchKey("AB2"));

    struct Row {
        const char* name;
        std::string oldText, newText;
    };
    const Row refused[] = {
        {"no line holds it", "Q", "Z"}, {"empty new text", "XY", ""}, {"empty old text", "", "Z"}};
    // Each refused call must leave the lines exactly as the replacement above left them.
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ReplaceEntry(bank, row.oldText, row.newText));
        EXPECT_EQ(bank.Lines(), (TextList{"ABC", "XY", "AB2"}));
    }
}

TEST(SymbolProcessedText, Cases) {
    struct Row {
        const char* name;
        std::string input, expected;
    };
    // Every line comes out ending in CR LF. The LF-only row shows that a bare LF is not a line
    // end, so the whole text gets a single CR LF added.
    const Row rows[] = {
        {"full-width letters and commas", Gbk("ＡＢｃ，问题\r\n"), Gbk("abc,问题\r\n")},
        {"a line of spaces becomes empty", Gbk("a\r\n 　 \r\nb\r\n"), "a\r\n\r\nb\r\n"},
        {"last line without line end", "x\r\ny", "x\r\ny\r\n"},
        {"LF-only lines stay one line", "a\nb\nc\n", "a\nb\nc\n\r\n"},
        {"empty input", "", ""},
        {"quoted pair untouched", Gbk("“问”＝“答”"), "\"" + Gbk("问") + "\"=\"" + Gbk("答") + "\"\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SymbolProcessedText(row.input), row.expected);
    }
}

} // namespace
} // namespace zhidu
