// The command-line search's fast path over a bank file's raw text. A search text of Chinese
// characters (none of them punctuation or full-width forms) is left alone by standardization and
// holds no letter, so only the text test can find it. When the bank text also holds no space and
// no equals sign (nothing that standardization deletes and no quoted pair that would shift bytes),
// a line whose standard form contains the search text holds it byte for byte: one substring
// search over the whole text finds every candidate line, and only those are standardized.
#pragma once

#include "search/bank_text_search.h"

namespace zhidu {

// Hands `sink` the main-bank hits for standard-form search text `s` in bank text `mainText`, as
// loading the text into an empty main bank and searching it would give them; false, with nothing
// handed over, when the fast path does not apply.
bool SearchRawBankText(std::string_view mainText, std::string_view s, const HitSink& sink);

} // namespace zhidu
