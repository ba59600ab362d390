// Searching a bank's text, whole or as a file read in pieces, in two parts at once: the lines of
// the first part go to the sink as they are found, those of the second after them. And the search
// for Chinese text over raw lines. Such a text (no punctuation, no full-width forms) is left alone
// by standardization and holds no letter, so only the text test can find it; where the lines hold
// no space and no equals sign (nothing that standardization deletes, no quoted pair that would
// shift bytes), a line whose standard form contains it holds it byte for byte, so one substring
// search over the raw text finds every candidate line and only those are standardized.
#pragma once

#include "search/bank_text_search.h"
#include "text/line_breaks.h"

namespace zhidu {

// Searches a run of whole lines of a bank text, handing its hits to `emit` in order.
using LinesSearch = std::function<void(std::string_view lines, const HitSink& emit)>;

// Whether standard-form text `s` is such a Chinese text: double-byte characters outside the rows
// the standard form changes (kChangedRows) only.
bool IsUnchangedChinese(std::string_view s);

// The hits for such a text `s` among a run of whole lines, in the form and order that loading the
// lines into a bank and searching it give them; stretches with a space or an equals sign go to
// `lineByLine`, the search's line-by-line test.
void SearchChineseLines(std::string_view lines, std::string_view s, const LinesSearch& lineByLine,
                        const HitSink& emit);

// Runs `searchLines` over the whole of bank text `mainText`, in two halves at once when it is
// large; the hits reach `sink` in order.
void SearchTextInParts(std::string_view mainText, const LinesSearch& searchLines, const HitSink& sink);

// The same over a GBK bank file of `size` bytes read in pieces, never held whole; its text ends at
// a NUL or 0x1A byte as reading the file whole ends it, and `endMarkAt` (when given) then says at
// which byte. On a read error the hits handed over so far stand and kReadError says the rest is
// missing.
FileSearch SearchFileInParts(std::size_t size, const ReadAt& read, const LinesSearch& searchLines,
                             const HitSink& sink, std::optional<std::size_t>* endMarkAt = nullptr);

// Hands the text of a GBK bank file of `size` bytes to `visit` as runs of whole lines, back to back
// and in order, read in pieces and never held whole; the text ends as SearchFileInParts ends it.
FileSearch ReadFileLines(std::size_t size, const ReadAt& read,
                         const std::function<void(std::string_view)>& visit,
                         std::optional<std::size_t>* endMarkAt = nullptr);

// The line end of the text of a GBK bank file of `size` bytes (text/line_breaks.h), read in pieces
// until its first CR LF or the end of its text. CR LF when a read fails: reading its lines then
// reports the failure.
LineBreak FileLineBreak(std::size_t size, const ReadAt& read);

} // namespace zhidu
