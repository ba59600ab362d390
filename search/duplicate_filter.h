// The duplicate filter: one copy of each distinct item, compared in half-width upper case, at
// the place of its last occurrence.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

namespace zhidu {

// The filter's two modes; their numbers are the ones its callers pass.
enum class FilterMode {
    EveryItem = 0,    // every distinct item survives; `list` is left unchanged
    RepeatedItems = 1 // `list` is first narrowed to the comparison forms of the items that occur
                      // at least twice (one per occurrence, in input order), and left so
};

// Returns the surviving items in comparison form, each followed by CR LF.
GbkText RemoveDuplicates(TextList& list, FilterMode mode);

// What the callers of EveryItem use: the list that splitting RemoveDuplicates' text at CR LF gives,
// without building the text. Pass the list by moving it in, and no item is copied.
TextList RemoveDuplicateLines(TextList list, const Progress& progress = {});

} // namespace zhidu
