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

// The same for a bank file of `size` bytes read in pieces, nothing of it held whole; false, with
// nothing handed over, also for a file that holds a NUL or 0x1A byte (where reading the text stops)
// or that cannot be read as far as `size`. The caller makes sure the file is GBK.
bool SearchRawBankFile(std::size_t size, const ReadAt& read, std::string_view s, const HitSink& sink);

} // namespace zhidu
