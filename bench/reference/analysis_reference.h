// Literal duplicate statistics: every key recomputed for every group, the pairwise filter.
#pragma once

#include "text/gbk_text.h"

namespace zhidu::reference {

struct DuplicateTexts {
    GbkText letterList;
    GbkText duplicateText;
};

DuplicateTexts DuplicateStatistics(const TextList& lines);

} // namespace zhidu::reference
