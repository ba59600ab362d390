#include "search/screen_question.h"

#include "text/entry_format.h"
#include "text/match_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zhidu {
namespace {

constexpr std::string_view kEnumerationComma = "\xA1\xA2"; // 、
constexpr std::string_view kQuestionWord = "\xB5\xDA";     // 第
constexpr std::string_view kQuestionMark = "\xCC\xE2";     // 题
// 单选题 多选题 判断题 填空题 简答题, then without 题, longest first.
constexpr std::array<std::string_view, 9> kTypeWords = {
    "\xB5\xA5\xD1\xA1\xCC\xE2", "\xB6\xE0\xD1\xA1\xCC\xE2", "\xC5\xD0\xB6\xCF\xCC\xE2",
    "\xCC\xEE\xBF\xD5\xCC\xE2", "\xBC\xF2\xB4\xF0\xCC\xE2", "\xB5\xA5\xD1\xA1",
    "\xB6\xE0\xD1\xA1",         "\xC5\xD0\xB6\xCF",         "\xCC\xEE\xBF\xD5"};
// Chinese numerals as in 第三题.
constexpr std::string_view kNumerals =
    "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF\xB0\xCB\xBE\xC5\xCA\xAE";
constexpr std::size_t kLongestTag = 20; // bytes inside a leading bracket tag
// A screen question is never longer; the rest of a longer text (a whole page) is not looked at.
constexpr std::size_t kLongestQuestion = 4096;

bool IsChineseNumeral(std::string_view character) {
    if (character.size() != 2) return false;
    for (std::size_t i = 0; i < kNumerals.size(); i += 2) {
        if (kNumerals.substr(i, 2) == character) return true;
    }
    return false;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsOptionLetter(char c) {
    return c >= 'A' && c <= 'H';
}

// The length of the separator after a number or an option letter at `at`, or 0.
std::size_t SeparatorAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const char c = text[at];
    if (c == '.' || c == ',' || c == ':' || c == ')' || c == ';') return 1;
    return text.substr(at).starts_with(kEnumerationComma) ? kEnumerationComma.size() : 0;
}

// Whether an option marker for `letter` ("B." "B、" "B:" "(B)") begins at `at`.
bool OptionMarkerAt(std::string_view text, std::size_t at, char letter) {
    if (at >= text.size() || text[at] != letter) return false;
    if (at > 0 && IsAsciiLetterOrDigit(text[at - 1])) return false;
    if (at > 0 && text[at - 1] == '(') return at + 1 < text.size() && text[at + 1] == ')';
    return SeparatorAt(text, at + 1) > 0;
}

std::size_t CharacterWidth(std::string_view text, std::size_t at) {
    return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Where the options begin in the question's text: the first A marker, when a B marker follows;
// npos when there is none.
std::size_t InlineOptionsStart(std::string_view text) {
    std::size_t a = 0;
    while (a < text.size() && !OptionMarkerAt(text, a, 'A'))
        a += CharacterWidth(text, a);
    for (std::size_t b = a; b < text.size(); b += CharacterWidth(text, b)) {
        if (OptionMarkerAt(text, b, 'B')) return a > 0 && text[a - 1] == '(' ? a - 1 : a;
    }
    return std::string_view::npos;
}

// Whether a line after the first one is an option: it begins with a marker, or with a letter
// right before a Chinese character (the recognition may lose the separator).
bool IsOptionLine(std::string_view line) {
    if (line.empty()) return false;
    const std::size_t at = line[0] == '(' ? 1 : 0;
    if (at < line.size() && IsOptionLetter(line[at]) && OptionMarkerAt(line, at, line[at])) return true;
    return IsOptionLetter(line[0]) && line.size() > 1 && IsLeadByte(static_cast<unsigned char>(line[1]));
}

// The question's lines joined, from the first line up to the options.
GbkText QuestionLines(std::string_view standard) {
    GbkText joined;
    bool first = true;
    for (std::size_t begin = 0; begin < standard.size();) {
        std::size_t end = begin; // a line feed ends a line only where a character starts
        while (end < standard.size() && standard[end] != '\n')
            end += CharacterWidth(standard, end);
        std::string_view line = standard.substr(begin, end - begin);
        begin = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\t') &&
               StartsCharacter(line, line.size() - 1)) {
            line.remove_suffix(1);
        }
        if (!first && IsOptionLine(line)) break;
        if (!line.empty()) first = false;
        joined.append(line);
    }
    const std::size_t options = InlineOptionsStart(joined);
    if (options != std::string_view::npos) joined.resize(options);
    return joined;
}

// The length of a question number or tag at the start of `text`, or 0.
std::size_t LeadingNoiseLength(std::string_view text) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (!IsLeadByte(c) && !IsAsciiLetterOrDigit(text[0]) && c != '(' && c != '[') return 1; // punctuation
    if (IsDigit(text[0])) {
        std::size_t n = 0;
        while (n < text.size() && IsDigit(text[n]))
            ++n;
        const std::size_t separator = SeparatorAt(text, n);
        return separator > 0 ? n + separator : 0;
    }
    if (text.starts_with(kQuestionWord)) { // 第3题, 第三题
        std::size_t n = kQuestionWord.size();
        while (n < text.size()) {
            if (IsDigit(text[n])) {
                ++n;
            } else if (IsChineseNumeral(text.substr(n, 2))) {
                n += 2;
            } else {
                break;
            }
        }
        return text.substr(n).starts_with(kQuestionMark) ? n + kQuestionMark.size() : 0;
    }
    for (const auto& [open, close] :
         {std::pair<std::string_view, std::string_view>{"(", ")"}, {"[", "]"}, {kOpenMark, kCloseMark}}) {
        if (!text.starts_with(open)) continue;
        const std::size_t end =
            text.substr(0, kLongestTag + open.size() + close.size()).find(close, open.size());
        return end != std::string_view::npos && StartsCharacter(text, end) ? end + close.size() : 0;
    }
    for (const std::string_view word : kTypeWords) {
        if (text.starts_with(word)) return word.size();
    }
    if (IsLeadByte(c) && text.size() > 1 && (c >= 0xA1 && c <= 0xA9)) return 2; // full-width symbols
    return 0;
}

} // namespace

GbkText ScreenQuestion(std::string_view shown) {
    const GbkText standard = ToStandardForm(shown.substr(0, kLongestQuestion));
    const GbkText question = QuestionLines(standard);
    std::string_view rest = question;
    while (!rest.empty()) {
        const std::size_t noise = LeadingNoiseLength(rest);
        if (noise == 0) break;
        rest.remove_prefix(std::min(noise, rest.size()));
    }
    if (MatchCharacters(rest).empty()) return standard;
    return GbkText(rest);
}

} // namespace zhidu
