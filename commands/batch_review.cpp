/*
 * Steps through a list of texts in the store: StartBatchReview loads it at 1-based position 1, and
 * each NextBatchItem call returns one item and advances, setting the review idle when it hands out
 * the last.
 */
#include "commands/batch_review.h"

namespace zhidu {

std::size_t StartBatchReview(BankStore& store, std::string_view text) {
    store.batchPosition = 1;
    store.batchList = SplitText(text, kLineEnd);
    store.batchActive = store.batchList.empty() ? BatchState::Idle : BatchState::Reviewing;
    return store.batchList.size();
}

std::optional<GbkText> NextBatchItem(BankStore& store) {
    const auto size = static_cast<long long>(store.batchList.size());
    if (store.batchPosition < 1) store.batchPosition = 1;
    // With 3 items, the call at position 3 ends the review and still returns the third item.
    if (store.batchPosition == size) store.batchActive = BatchState::Idle;
    if (store.batchPosition > size) return std::nullopt;
    const GbkText item = store.batchList[static_cast<std::size_t>(store.batchPosition - 1)];
    ++store.batchPosition;
    return item;
}

} // namespace zhidu
