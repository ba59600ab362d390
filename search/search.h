// The search over both banks.
#pragma once

#include "bank/bank.h"

namespace zhidu {

inline constexpr std::string_view kCheckBankPrefix = "(QQvu)";

// The hits for `searchText` (already in standard form), in the order found: for each main-bank
// line, then each check-bank line, a hit when the text's match key occurs in the line's pinyin
// key and another when it occurs in the line's text key; check-bank hits carry the prefix. With
// `removeDuplicates` the hits go through the duplicate filter. An empty text gives every
// main-bank line and nothing else, unfiltered.
TextList SearchBanks(const Bank& mainBank, const Bank& checkBank, std::string_view searchText,
                     bool removeDuplicates, const Progress& progress = {});

} // namespace zhidu
