// A list of texts stored back to back in one buffer, each row naming its bytes there: a million
// short texts take their bytes and 16 more each, instead of a string and a heap block each. Rows
// can be inserted, replaced and removed anywhere; the bytes they leave behind are reclaimed once
// they make up half of the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zhidu {

class PackedTexts {
  public:
    std::size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    std::string_view At(std::size_t row) const {
        const Span span = rows_[row];
        return std::string_view(bytes_).substr(span.begin, span.size);
    }

    // Makes room for `rows` rows of `bytes` bytes in all.
    void Reserve(std::size_t rows, std::size_t bytes);
    void Append(std::string_view text) { rows_.push_back(Store(text)); }
    void Insert(std::size_t row, std::string_view text);
    void Replace(std::size_t row, std::string_view text);
    void Erase(std::size_t row);
    // Frees the buffer and the rows.
    void Clear();

  private:
    struct Span {
        std::uint64_t begin;
        std::uint64_t size;
    };

    Span Store(std::string_view text);
    void Forget(Span span);

    std::string bytes_;
    std::vector<Span> rows_;
    std::size_t unused_ = 0; // bytes of the buffer that no row names
};

} // namespace zhidu
