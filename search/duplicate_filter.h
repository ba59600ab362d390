// The duplicate filter: one copy of each distinct item, compared in half-width upper case, at
// the place of its last occurrence.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

namespace zhidu {

// Returns the surviving items in comparison form, each followed by CR LF. Mode 1 first narrows
// `list` to the comparison forms of the items that occur at least twice (one per occurrence, in
// input order) and leaves that narrowed list in `list`; any other mode leaves `list` unchanged.
GbkText RemoveDuplicates(TextList& list, int mode);

// What the callers of mode 0 use: the list that splitting RemoveDuplicates' text at CR LF gives,
// without building the text. Pass the list by moving it in, and no item is copied.
TextList RemoveDuplicateLines(TextList list, const Progress& progress = {});

} // namespace zhidu
