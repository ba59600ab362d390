// Symbol processing: a text file rewritten line by line in standard form and lower case.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

namespace zhidu {

inline constexpr std::string_view kSymbolOutputFile =
    "\xCC\xE2\xBF\xE2\xB7\xFB\xBA\xC5\xB4\xA6\xC0\xED.txt"; // 题库符号处理.txt

// Each CR LF-separated line of the standard form of `text`, ASCII letters in lower case, followed
// by CR LF.
GbkText SymbolProcessedText(std::string_view text, const Progress& progress = {});

} // namespace zhidu
