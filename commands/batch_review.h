// The step-by-step review of a list of search texts (usually the letter list of the duplicate
// statistics): the first click loads a list, each later click searches its next item.
#pragma once

#include "bank/bank_store.h"

#include <optional>

namespace zhidu {

// Loads `text` (split at CR LF) as the list to review from its first item. Returns the number of
// items; the review is active only when there are some.
std::size_t StartBatchReview(BankStore& store, std::string_view text);

// The item the next click searches, advancing the position; the review ends with its last item.
// Nothing when the position is past the end. A position below 1 starts again at the first item.
std::optional<GbkText> NextBatchItem(BankStore& store);

} // namespace zhidu
