// The search for pinyin initials over raw lines, as the command-line tool runs it on a bank file.
// One pass over the bytes with one table lookup per character: the line's initials and its
// standard-form letters are matched as they stream by, and only a line that holds a hit has its
// standard form made.
#pragma once

#include "search/bank_parts.h"

namespace zhidu {

// Whether standard-form text `s` is searched this way: 1 to 31 upper-case ASCII letters.
bool IsInitialsQuery(std::string_view s);

// The hits for such a text `s` among a run of whole lines, in the form and order that loading the
// lines into a bank and searching it give them. A line that may hold a quoted pair goes to
// `lineByLine`, the search's line-by-line test.
void SearchInitialsLines(std::string_view lines, std::string_view s, const LinesSearch& lineByLine,
                         const HitSink& emit);

} // namespace zhidu
