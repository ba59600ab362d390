// The bank line format (question + "【" + answer + "】"), its standard form and its pinyin key.
#pragma once

#include "text/gbk_text.h"

#include <array>

namespace zhidu {

inline constexpr std::string_view kOpenMark = "\xA1\xBE";  // 【
inline constexpr std::string_view kCloseMark = "\xA1\xBF"; // 】

// Eight full-width marks to ASCII, spaces removed, half-width, ASCII upper case.
GbkText ToStandardForm(std::string_view text);
// The same into `out`, reusing its storage.
void AssignStandardForm(GbkText& out, std::string_view text);

// What a search over raw text, before its standard form is made, may rely on; a test holds these
// facts against ToStandardForm for every byte and every double-byte pair.
// The rows (lead bytes) whose double-byte characters the standard form may change: it leaves every
// other double-byte character as it is, and makes none.
inline constexpr std::array<unsigned char, 2> kChangedRows = {0xA1, 0xA3};
constexpr bool IsChangedRow(unsigned char lead) {
    return lead == kChangedRows[0] || lead == kChangedRows[1];
}
// What it removes: the space, in both widths. Every other byte below 0x80 stays one byte.
inline constexpr char kSpace = ' ';
inline constexpr std::string_view kFullWidthSpace = "\xA1\xA1";
// The equals sign, in both widths; the full-width one becomes ASCII, and a quoted pair ("Q"="A")
// needs one or the other.
inline constexpr char kEquals = '=';
inline constexpr std::string_view kFullWidthEquals = "\xA3\xBD";

// The standard form, with a quoted pair ("Q"="A") turned into Q【A】.
GbkText ToBankLine(std::string_view raw);
// The line a bank holds for `raw`: ToStandardForm(ToBankLine(raw)), in one pass when the line
// holds no quoted pair.
GbkText ToLoadedLine(std::string_view raw);
// The same into `out`, reusing its storage.
void AssignLoadedLine(GbkText& out, std::string_view raw);

// One upper-case letter per GB2312 Chinese character: the first letter of its first reading.
GbkText PinyinInitials(std::string_view text);

// The text after the first open mark up to the next close mark (see the format notes in the .cpp).
GbkText ExtractAnswer(std::string_view line, std::string_view open = kOpenMark,
                      std::string_view close = kCloseMark);

} // namespace zhidu
