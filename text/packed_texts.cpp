#include "text/packed_texts.h"

namespace zhidu {

void PackedTexts::Reserve(std::size_t rows, std::size_t bytes) {
    rows_.reserve(rows);
    bytes_.reserve(bytes);
}

void PackedTexts::Insert(std::size_t row, std::string_view text) {
    const Span span = Store(text);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), span);
}

void PackedTexts::Replace(std::size_t row, std::string_view text) {
    const Span old = rows_[row];
    rows_[row] = Store(text);
    Forget(old);
}

void PackedTexts::Erase(std::size_t row) {
    const Span span = rows_[row];
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    Forget(span);
}

void PackedTexts::Clear() {
    std::string().swap(bytes_);
    std::vector<Span>().swap(rows_);
    unused_ = 0;
}

PackedTexts::Span PackedTexts::Store(std::string_view text) {
    const Span span{bytes_.size(), text.size()};
    bytes_.append(text);
    return span;
}

// Once half of the buffer is unused, the rows are copied into a new one in their order, which
// costs as much as the removals that left those bytes behind.
void PackedTexts::Forget(Span span) {
    unused_ += span.size;
    if (unused_ < 4096 || unused_ * 2 < bytes_.size()) return;
    std::string packed;
    packed.reserve(bytes_.size() - unused_);
    for (Span& row : rows_) {
        const std::uint64_t begin = packed.size();
        packed.append(bytes_, row.begin, row.size);
        row.begin = begin;
    }
    bytes_.swap(packed);
    unused_ = 0;
}

} // namespace zhidu
