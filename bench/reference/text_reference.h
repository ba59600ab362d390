// Literal implementations of the text algorithms, written step by step as the rules state them:
// one character per iteration, a new text per step. They are the yardstick for the fast versions
// in text/ (equivalence tests on random input, and side-by-side benchmarks).
#pragma once

#include "text/gbk_text.h"

namespace zhidu::reference {

TextPos FindText(std::string_view text, std::string_view sought, TextPos start = 1, bool ignoreCase = false);
GbkText ReplaceSubtext(std::string_view text, std::string_view sought, std::string_view replacement,
                       TextPos start = 1, TextPos count = -1, bool caseSensitive = true);
TextList SplitText(std::string_view text, std::string_view delimiter);
GbkText ToStandardForm(std::string_view text);
GbkText PinyinInitials(std::string_view text);

} // namespace zhidu::reference
