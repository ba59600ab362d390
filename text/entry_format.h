// The bank line format (question + "【" + answer + "】"), its standard form and its pinyin key.
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

inline constexpr std::string_view kOpenMark = "\xA1\xBE";  // 【
inline constexpr std::string_view kCloseMark = "\xA1\xBF"; // 】

// Eight full-width marks to ASCII, spaces removed, half-width, ASCII upper case.
GbkText ToStandardForm(std::string_view text);
// The same into `out`, reusing its storage.
void AssignStandardForm(GbkText& out, std::string_view text);

// The standard form, with a quoted pair ("Q"="A") turned into Q【A】.
GbkText ToBankLine(std::string_view raw);

// One upper-case letter per GB2312 Chinese character: the first letter of its first reading.
GbkText PinyinInitials(std::string_view text);

// The text after the first open mark up to the next close mark (see the format notes in the .cpp).
GbkText ExtractAnswer(std::string_view line, std::string_view open = kOpenMark,
                      std::string_view close = kCloseMark);

} // namespace zhidu
