// The options of a screen question: their markers as a screen shows them (A. A、 A, (A) Ａ．) and as
// a recognition misreads them (9A 8B OC, or garbled beyond reading: (@) 人)).
#pragma once

#include "search/screen_question.h"

#include <vector>

namespace zhidu {

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsAsciiAlnum(char c) {
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the options that a bank line's question holds begin (A. A、 (A), with or without spaces:
// 是()A.110B.119C.120), each letter in turn from A and none empty; npos without two of them. And
// those options.
std::size_t HeldOptionsStart(std::string_view question);
void AddHeldOptions(std::string_view question, std::size_t start, std::vector<QuestionOption>& options);

// Where the screen showed spaces. The standard form removes spaces, and with them the borders of
// options such as "A,AL B,MG": they are kept as tabs, which it leaves, until the options are cut.
inline constexpr char kGap = '\t';
GbkText SpacesAsGaps(std::string_view shown);
GbkText WithoutGaps(std::string_view text);

// The length of the separator after a number or an option letter at `at` (. , : ) ; 、), or 0.
std::size_t SeparatorAt(std::string_view text, std::size_t at);

// Whether `line` begins with an option marker, readable or garbled.
bool StartsOption(std::string_view line);
// The options of one line after the question: those its markers show; text before the first
// marker, or after a garbled one, is the next option by position.
void AddOptionLine(std::string_view line, std::vector<QuestionOption>& options);

// Where options begin inside the question's last line (an A marker that a B marker follows), or
// npos; and those options.
std::size_t InlineOptionsStart(std::string_view line);
void AddInlineOptions(std::string_view line, std::size_t start, std::vector<QuestionOption>& options);

} // namespace zhidu
