#include "bank/key_column.h"

#include "text/byte_search.h"
#include "text/entry_format.h"
#include "text/half_width.h"
#include "text/pinyin_table.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zhidu {

void KeyColumn::RemoveAt(std::size_t i) {
    if (i >= ends_.size()) return;
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    const std::size_t length = ends_[i] - begin;
    bytes_.erase(begin, length);
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < ends_.size(); ++j)
        ends_[j] -= length;
}

// The byte search finds candidates across the whole buffer; a candidate is
// checked against its own key with FindText, which also rules out matches that begin on a trail
// byte, and the search goes on after that key.
std::vector<std::size_t> KeyColumn::Containing(std::string_view sought) const {
    std::vector<std::size_t> found;
    if (sought.empty()) { // the empty text is in every non-empty key
        for (std::size_t i = 0; i < Size(); ++i) {
            if (!At(i).empty()) found.push_back(i);
        }
        return found;
    }
    std::size_t key = 0;
    for (std::size_t from = 0; from < bytes_.size();) {
        const std::size_t pos = FindBytes(bytes_, sought, from);
        if (pos == std::string_view::npos) break;
        key = static_cast<std::size_t>(
            std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(key), ends_.end(), pos) -
            ends_.begin());
        if (pos + sought.size() > ends_[key]) { // runs into the next key
            from = pos + 1;
            continue;
        }
        if (FindText(At(key), sought) != -1) found.push_back(key);
        from = ends_[key];
    }
    return found;
}

GbkText MatchKey(std::string_view text) {
    GbkText key;
    AppendHalfWidthInCase(key, text, LetterCase::Lower);
    return key;
}

namespace {

using Byte = unsigned char;

constexpr Byte Lower(Byte b) {
    return b >= 'A' && b <= 'Z' ? static_cast<Byte>(b + 0x20) : b;
}

// What a double-byte character adds to the two keys, by its bytes (lead byte high): its half-width
// byte in lower case, or 0 where it stays as it is, in the high byte; the initial of its first
// reading in lower case, or 0, in the low byte.
class KeyBytes {
  public:
    static const KeyBytes& Instance() {
        static const KeyBytes bytes;
        return bytes;
    }
    std::uint16_t Of(Byte b1, Byte b2) const { return bytes_[std::size_t{b1} << 8 | b2]; }

  private:
    KeyBytes() {
        const PinyinTable& table = PinyinTable::Instance();
        for (unsigned b1 = 0x80; b1 <= 0xFF; ++b1) {
            for (unsigned b2 = 0; b2 <= 0xFF; ++b2) {
                const unsigned half = Lower(HalfWidthOf(Byte(b1), Byte(b2)));
                const unsigned letter = Lower(static_cast<Byte>(table.FirstLetter(Byte(b1), Byte(b2))));
                bytes_[b1 << 8 | b2] = static_cast<std::uint16_t>(half << 8 | letter);
            }
        }
    }

    std::array<std::uint16_t, 0x10000> bytes_{};
};

// Both keys of `line` in one pass: MatchKey(line) to `text`, and the pinyin initials in lower case
// (MatchKey(PinyinInitials(line))) to `pinyin`. A lone lead byte at the end adds to neither.
void AppendKeys(GbkText& text, GbkText& pinyin, std::string_view line) {
    const KeyBytes& keyBytes = KeyBytes::Instance();
    const std::size_t textStart = text.size();
    const std::size_t pinyinStart = pinyin.size();
    text.resize(textStart + line.size()); // neither key is longer than the line
    pinyin.resize(pinyinStart + line.size() / 2 + 1);
    char* t = text.data() + textStart;
    char* p = pinyin.data() + pinyinStart;
    const std::size_t size = line.size();
    for (std::size_t i = 0; i < size;) {
        const auto b1 = static_cast<Byte>(line[i]);
        if (!IsLeadByte(b1)) {
            *t++ = static_cast<char>(Lower(b1));
            ++i;
            continue;
        }
        if (i + 1 == size) break;
        const auto b2 = static_cast<Byte>(line[i + 1]);
        const std::uint16_t bytes = keyBytes.Of(b1, b2);
        if (const auto half = static_cast<char>(bytes >> 8); half != 0) {
            *t++ = half;
        } else {
            *t++ = static_cast<char>(b1);
            *t++ = static_cast<char>(b2);
        }
        // A character without an initial writes a 0 that the next one overwrites.
        *p = static_cast<char>(bytes & 0xFF);
        p += (bytes & 0xFF) != 0 ? 1 : 0;
        i += 2;
    }
    text.resize(static_cast<std::size_t>(t - text.data()));
    pinyin.resize(static_cast<std::size_t>(p - pinyin.data()));
}

} // namespace

void SearchKeys::RemoveAt(std::size_t i) {
    text.RemoveAt(i);
    pinyin.RemoveAt(i);
}

void SearchKeys::Append(std::string_view line) {
    text.AppendWritten([&](GbkText& textBytes) {
        pinyin.AppendWritten([&](GbkText& pinyinBytes) { AppendKeys(textBytes, pinyinBytes, line); });
    });
}

std::unique_ptr<SearchKeys> BuildSearchKeys(const PackedTexts& lines, const Progress& progress) {
    auto keys = std::make_unique<SearchKeys>();
    // A text key is never longer than its line; grown by doubling, a million keys would leave
    // tens of megabytes unused.
    keys->text.Reserve(lines.Size(), lines.TextBytes());
    keys->pinyin.Reserve(lines.Size(), 0);
    for (std::size_t i = 0; i < lines.Size(); ++i) {
        progress.Step(i, lines.Size());
        keys->Append(lines.At(i));
    }
    keys->text.Fit();
    keys->pinyin.Fit();
    return keys;
}

} // namespace zhidu
