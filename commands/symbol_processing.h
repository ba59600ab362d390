// Symbol processing: a text file rewritten line by line in standard form and lower case.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

namespace zhidu {

// Each CR LF-separated line of the standard form of `text`, ASCII letters in lower case, followed
// by CR LF.
GbkText SymbolProcessedText(std::string_view text, const Progress& progress = {});

} // namespace zhidu
