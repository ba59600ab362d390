// A list of texts stored back to back in one buffer, each row naming its bytes there: a million
// short texts take their bytes and 8 more each, instead of a string and a heap block each. Rows
// can be inserted, replaced and removed anywhere; the bytes they leave behind are reclaimed once
// they make up half of the buffer.
//
// A list made of rows of another (Subset) shares its buffer instead of copying the bytes: the
// buffer only ever grows at its end while shared, and a list that reclaims its unused bytes moves
// its rows to a buffer of its own, so neither list sees the other's changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zhidu {

class PackedTexts {
  public:
    PackedTexts() = default;
    // A copy has a buffer of its own; only Subset shares one.
    PackedTexts(const PackedTexts& other) { *this = other; }
    PackedTexts& operator=(const PackedTexts& other);
    // A list moved from is empty.
    PackedTexts(PackedTexts&& other) noexcept { *this = std::move(other); }
    PackedTexts& operator=(PackedTexts&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        rows_ = std::move(other.rows_);
        named_ = std::exchange(other.named_, 0);
        other.rows_.clear();
        return *this;
    }
    template <class Texts> static PackedTexts Of(const Texts& texts) {
        PackedTexts packed;
        std::size_t bytes = 0;
        for (const auto& text : texts)
            bytes += text.size();
        packed.Reserve(texts.size(), bytes);
        for (const auto& text : texts)
            packed.Append(text);
        return packed;
    }

    std::size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    std::string_view At(std::size_t row) const { return TextOf(rows_[row]); }
    // The rows in order, as string views.
    class Iterator {
      public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const PackedTexts* texts, std::size_t row) : texts_(texts), row_(row) {}
        std::string_view operator*() const { return texts_->At(row_); }
        Iterator& operator++() {
            ++row_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++row_;
            return before;
        }
        bool operator==(const Iterator& other) const { return row_ == other.row_; }

      private:
        const PackedTexts* texts_ = nullptr;
        std::size_t row_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, Size()}; }

    // The bytes of every row.
    std::size_t TextBytes() const { return named_; }
    // The rows `rows` of this list, in that order, over the same buffer.
    PackedTexts Subset(const std::vector<std::uint32_t>& rows) const;

    // Makes room for `rows` rows of `bytes` bytes in all.
    void Reserve(std::size_t rows, std::size_t bytes);
    void Append(std::string_view text) { rows_.push_back(Store(text)); }
    void Insert(std::size_t row, std::string_view text);
    void Replace(std::size_t row, std::string_view text);
    void Erase(std::size_t row);
    // Frees the rows, and the buffer unless another list shares it.
    void Clear();

  private:
    // Where a row's text is: 40 bits reach a terabyte of buffer. A text of kLongText bytes or more
    // has its size written in the 8 bytes before it, and kLongText here.
    struct Span {
        std::uint64_t begin : 40;
        std::uint64_t size : 24;
    };
    static constexpr std::uint64_t kLongText = (std::uint64_t{1} << 24) - 1;

    std::string_view TextOf(Span span) const {
        if (span.size != kLongText) return std::string_view(*bytes_).substr(span.begin, span.size);
        return LongTextOf(span);
    }
    std::string_view LongTextOf(Span span) const;
    // Room for texts of `bytes` bytes in all with the sizes kept beside the long ones: without it,
    // the last long text would grow the buffer, which doubles it.
    static std::size_t RoomFor(std::size_t bytes) {
        return bytes + sizeof(std::uint64_t) * (bytes / kLongText);
    }
    Span Store(std::string_view text);
    void Forget(Span span);

    std::shared_ptr<std::string> bytes_;
    std::vector<Span> rows_;
    std::size_t named_ = 0; // bytes the rows name
};

bool operator==(const PackedTexts& a, const std::vector<std::string>& b);

} // namespace zhidu
