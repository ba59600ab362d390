// The search straight over bank files' texts, for the command-line tool: the hits SearchBanks
// gives after loading `mainText` into an empty main bank and `checkText` into the check bank,
// without building either bank (no cached keys, no per-line copies of lines that cannot match).
#pragma once

#include "text/gbk_text.h"

#include <functional>

namespace zhidu {

TextList SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                        bool removeDuplicates);

// Receives one hit; the text lives only for the call.
using HitSink = std::function<void(std::string_view hit)>;

// The same hits, handed to `sink` in order as they are found: the hits of a large bank need no
// list of their own. With `removeDuplicates` they are collected first, as the filter needs them all.
void SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                    bool removeDuplicates, const HitSink& sink);

} // namespace zhidu
