/*
 * Tests for choosing a text's line break and rewriting line ends as CR LF. CR LF wins whenever it
 * appears, then LF, then CR, and a text with no break counts as CR LF. The streaming scan must
 * give the same result however the text is cut into two pieces.
 */
#include "text/line_breaks.h"

#include "tests/support/line_end_files.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

// Naming the breaks makes a failing EXPECT_STREQ print words. The trailing return covers a value
// outside the enum.
const char* NameOf(LineBreak lineBreak) {
    switch (lineBreak) {
    case LineBreak::CrLf:
        return "CR LF";
    case LineBreak::Lf:
        return "LF";
    case LineBreak::Cr:
        return "CR";
    }
    return "?";
}

TEST(LineBreaks, EveryFileSplitsIntoItsLinesAtCrLfOnceItsLineEndsAreCrLf) {
    for (const test::LineEndFile& file : test::LineEndFiles()) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(SplitText(WithCrLfLineEnds(file.bytes), kLineEnd), file.lines);
    }
}

TEST(LineBreaks, ATextWithCrLfAnywhereKeepsItsBytes) {
    // Once any CR LF is present, the text is left byte for byte, stray CR and LF included.
    for (const std::string text : {"a\nb\nc\r\n", "a\rb\r\n", "\r\n", "a\xB0\r\nb\nc"}) {
        EXPECT_EQ(LineBreakOf(text), LineBreak::CrLf) << text;
        EXPECT_EQ(WithCrLfLineEnds(text), text);
    }
}

TEST(LineBreaks, TheRuleTakesCrLfThenLfThenCr) {
    const struct {
        const char* text;
        LineBreak lineBreak;
    } rows[] = {
        {"", LineBreak::CrLf},      {"abc", LineBreak::CrLf},  {"a\r\nb\nc\rd", LineBreak::CrLf},
        {"a\rb\nc", LineBreak::Lf}, {"a\n\rb", LineBreak::Lf}, {"a\rb\r", LineBreak::Cr},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(NameOf(LineBreakOf(row.text)), NameOf(row.lineBreak)) << row.text;
        // The same text in two pieces, cut at every place, CR LF cut in two included.
        const std::string_view text = row.text;
        // Cutting at every place, from 0 to the full length, includes a CR at the end of one piece
        // whose LF starts the next.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            LineBreakScan scan;
            scan.Feed(text.substr(0, cut));
            scan.Feed(text.substr(cut));
            EXPECT_STREQ(NameOf(scan.Result()), NameOf(row.lineBreak)) << row.text << " cut at " << cut;
        }
    }
}

} // namespace
} // namespace zhidu
