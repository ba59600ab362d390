// Deleting duplicates: every line already contained in the text kept before it goes.
#pragma once

#include "commands/containment_index.h"
#include "platform/progress.h"
#include "text/gbk_text.h"

#include <functional>

namespace zhidu {

// The lines that stay, in order: a line is dropped when FindText finds it in the text of the lines
// kept so far, each followed by CR LF. So an equal line or a part of an earlier line goes, and an
// empty line stays only as the very first line.
TextList DeleteDuplicates(const TextList& lines, const Progress& progress = {});
// The same, moving the kept lines out of `lines` instead of copying them.
TextList DeleteDuplicates(TextList&& lines, const Progress& progress = {});

// The same deletion over lines that are read rather than held: each call hands every line of the
// bank to `visit`, in order (the view lives for the call), so that a bank too large to hold is read
// once per pass.
using LinePasses = std::function<void(const std::function<void(std::string_view line)>& visit)>;
// An index sized for those lines (one pass), and how many lines there are; `lineCount` is their
// number when known beforehand (for the progress), or 0.
ContainmentIndex IndexForLines(const LinePasses& passes, std::size_t lineCount, std::size_t& counted,
                               const Progress& progress = {});
// Runs the deletion over the `lineCount` lines (two passes): every line that stays is appended to
// `kept`, whose text is then the kept lines each followed by CR LF, and `onKept` gets its index.
void KeepDistinctLines(const LinePasses& passes, std::size_t lineCount, ContainmentIndex& kept,
                       const std::function<void(std::size_t line)>& onKept, const Progress& progress = {});

} // namespace zhidu
