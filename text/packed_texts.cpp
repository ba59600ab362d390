#include "text/packed_texts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zhidu {

PackedTexts& PackedTexts::operator=(const PackedTexts& other) {
    if (this == &other) return *this;
    PackedTexts copy;
    copy.Reserve(other.Size(), other.TextBytes());
    for (std::size_t row = 0; row < other.Size(); ++row)
        copy.Append(other.At(row));
    return *this = std::move(copy);
}

PackedTexts PackedTexts::Subset(const std::vector<std::uint32_t>& rows) const {
    PackedTexts subset;
    subset.bytes_ = bytes_;
    subset.rows_.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        subset.rows_.push_back(rows_[row]);
        subset.named_ += TextOf(rows_[row]).size();
    }
    return subset;
}

void PackedTexts::Reserve(std::size_t rows, std::size_t bytes) {
    rows_.reserve(rows);
    if (!bytes_) bytes_ = std::make_shared<std::string>();
    bytes_->reserve(bytes_->size() + RoomFor(bytes));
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
    bytes_.reset();
    std::vector<Span>().swap(rows_);
    named_ = 0;
}

std::string_view PackedTexts::LongTextOf(Span span) const {
    std::uint64_t size = 0;
    std::memcpy(&size, bytes_->data() + span.begin, sizeof size);
    return std::string_view(*bytes_).substr(span.begin + sizeof size, size);
}

// Appending leaves the bytes already there as they are, also for a list that shares the buffer.
PackedTexts::Span PackedTexts::Store(std::string_view text) {
    if (!bytes_) bytes_ = std::make_shared<std::string>();
    const Span span{bytes_->size(), std::min<std::uint64_t>(text.size(), kLongText)};
    if (span.size == kLongText) {
        const std::uint64_t size = text.size();
        bytes_->append(reinterpret_cast<const char*>(&size), sizeof size);
    }
    bytes_->append(text);
    named_ += text.size();
    return span;
}

// Once half of the buffer is named by no row of this list, the rows are copied into a new buffer
// in their order, which costs as much as the removals that left those bytes behind. The old buffer
// stays as it is for any list that shares it.
void PackedTexts::Forget(Span span) {
    named_ -= TextOf(span).size();
    const std::size_t unused = bytes_->size() - named_;
    if (unused < 4096 || named_ * 2 > bytes_->size()) return;
    auto packed = std::make_shared<std::string>();
    packed->reserve(RoomFor(named_));
    for (Span& row : rows_) {
        const std::uint64_t begin = packed->size();
        const std::size_t stored = TextOf(row).size() + (row.size == kLongText ? sizeof(std::uint64_t) : 0);
        packed->append(*bytes_, row.begin, stored);
        row.begin = begin;
    }
    bytes_ = std::move(packed);
}

bool operator==(const PackedTexts& a, const std::vector<std::string>& b) {
    if (a.Size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (a.At(i) != b[i]) return false;
    }
    return true;
}

} // namespace zhidu
