// Deleting duplicates: every line already contained in the text kept before it goes.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

namespace zhidu {

// The lines that stay, in order: a line is dropped when FindText finds it in the text of the lines
// kept so far, each followed by CR LF. So an equal line or a part of an earlier line goes, and an
// empty line stays only as the very first line.
TextList DeleteDuplicates(const TextList& lines, const Progress& progress = {});
// The same, moving the kept lines out of `lines` instead of copying them.
TextList DeleteDuplicates(TextList&& lines, const Progress& progress = {});

} // namespace zhidu
