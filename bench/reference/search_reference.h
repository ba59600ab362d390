// Literal implementations of the search and the duplicate filter: every key recomputed for every
// line on every call, hits gathered in one text, the filter comparing items pairwise.
#pragma once

#include "text/gbk_text.h"

namespace zhidu::reference {

GbkText RemoveDuplicates(TextList& list, int mode);
TextList SearchCommand(const TextList& mainBank, const TextList& checkBank, std::string_view searchText,
                       bool removeDuplicates);

} // namespace zhidu::reference

namespace zhidu::reference {

// Each line searched in the whole text kept so far.
TextList DeleteDuplicates(const TextList& lines);

} // namespace zhidu::reference
