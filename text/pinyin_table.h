// Pinyin readings of the GB2312 Chinese characters (rows B0-F7, columns A1-FE).
#pragma once

#include <array>
#include <string_view>

namespace zhidu {

struct PinyinReading {
    std::string_view initial; // the initial consonant, or the whole syllable when it has none
    std::string_view final;   // empty when the syllable has no initial consonant
};

inline constexpr int kPinyinRows = 0xF7 - 0xB0 + 1;
inline constexpr int kPinyinColumns = 0xFE - 0xA1 + 1;
inline constexpr int kPinyinCodePoints = kPinyinRows * kPinyinColumns; // 6,768

// Index of a GB2312 Chinese-area code point, or -1 when (b1, b2) lies outside it.
constexpr int PinyinIndex(unsigned char b1, unsigned char b2) {
    if (b1 < 0xB0 || b1 > 0xF7 || b2 < 0xA1 || b2 > 0xFE) return -1;
    return (b1 - 0xB0) * kPinyinColumns + (b2 - 0xA1);
}

class PinyinTable {
  public:
    static const PinyinTable& Instance();

    // Number of readings (0 to 3) of the code point at `index`.
    int ReadingCount(int index) const;
    // Reading `n` (1-based) of the code point at `index`; n must be 1..ReadingCount(index).
    PinyinReading Reading(int index, int n) const;
    // Upper-case first letter of the first reading of the double-byte character (b1, b2), or 0
    // when it has no reading (outside the Chinese area included). One load, no range checks.
    char FirstLetter(unsigned char b1, unsigned char b2) const {
        return firstLetters_[static_cast<std::size_t>(b1) << 8 | b2];
    }

  private:
    PinyinTable();
    struct Entry {
        std::array<PinyinReading, 3> readings{};
        int count = 0;
    };
    std::array<Entry, kPinyinCodePoints> entries_{};
    std::array<char, 0x10000> firstLetters_{};
};

} // namespace zhidu
