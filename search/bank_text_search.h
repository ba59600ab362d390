// The search straight over bank files' texts, for the command-line tool: the hits SearchBanks
// gives after loading `mainText` into an empty main bank and `checkText` into the check bank,
// without building either bank (no cached keys, no per-line copies of lines that cannot match).
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

TextList SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                        bool removeDuplicates);

} // namespace zhidu
