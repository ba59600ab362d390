// The search of a bank's raw text for a Chinese search text. Such a text (no punctuation, no
// full-width forms) is left alone by standardization and holds no letter, so only the text test
// can find it. Where the bank text holds no space and no equals sign (nothing that standardization
// deletes and no quoted pair that would shift bytes), a line whose standard form contains the
// search text holds it byte for byte: one substring search over the raw text finds every candidate
// line, and only those are standardized. Stretches with a space or an equals sign go line by line.
#pragma once

#include "search/bank_text_search.h"

namespace zhidu {

// Hands `sink` the main-bank hits for standard-form search text `s` in bank text `mainText`, in
// the order and the form that loading the text into an empty main bank and searching it gives,
// before rejoining; false, with nothing handed over, when `s` is not such a Chinese text.
bool SearchRawBankText(std::string_view mainText, std::string_view s, const HitSink& sink);

// The same for a GBK bank file of `size` bytes read in pieces, never held whole; the text ends at a
// NUL or 0x1A byte as reading the file whole ends it. On a read error the hits handed over so far
// stand and kReadError says the rest is missing.
FileSearch SearchRawBankFile(std::size_t size, const ReadAt& read, std::string_view s, const HitSink& sink);

} // namespace zhidu
