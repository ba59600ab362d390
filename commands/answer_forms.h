// The pieces of a file of questions that say what the answer is: labels (答案:B), answers in the
// question's brackets, true/false words, letters, and the lines of an answer key. Every function
// takes text whose full-width letters, digits and punctuation are already half-width.
#pragma once

#include "text/gbk_text.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zhidu {

inline constexpr std::string_view kTrueAnswer = "\xB6\xD4";  // 对
inline constexpr std::string_view kFalseAnswer = "\xB4\xED"; // 错

// The text without the spaces, tabs and full-width spaces at its ends.
std::string_view TrimSpaces(std::string_view text);

// The option letters an answer names, ascending, each once ("ABD" from "A、B、D", "B" from "B 119"
// or "B.119"); nullopt when the answer does not begin with letters A to F that stand alone.
std::optional<GbkText> AnswerLetters(std::string_view answer);
// The whole text as letters A to F, perhaps separated ("ABD", "A,B,D"); nullopt otherwise.
std::optional<GbkText> OnlyLetters(std::string_view text);
// 对 or 错 for a true/false word (对 正确 √ 是 T Y, 错 错误 × 否 F N); nullopt for anything else.
std::optional<std::string_view> TrueFalseAnswer(std::string_view text);

// Where an answer label stands in a line, and where the answer after it begins; nullopt when the
// line has none. A label counts when a colon or a bracket closes it, when it begins the line with
// a space after it, or when option letters follow it straight away (答案B).
struct AnswerLabel {
    std::size_t begin = 0;
    std::size_t answerBegin = 0;
};
std::optional<AnswerLabel> FindAnswerLabel(std::string_view line);
// Where the explanation after an answer begins in `text` (解析: 【解析】), or npos.
std::size_t FindExplanation(std::string_view text);
// Whether the line opens an answer key (参考答案 alone, perhaps with a colon); `rest` is what
// follows the title on the same line.
bool OpensAnswerKey(std::string_view line, std::string_view& rest);

// An answer in the brackets of a question: "(B)", "( √ )", "【B】" at its end.
struct BracketAnswer {
    std::size_t begin = 0; // the opening bracket
    std::size_t end = 0;   // after the closing bracket
    GbkText answer;
};
std::optional<BracketAnswer> FindBracketAnswer(std::string_view question);

// One answer of an answer key: "3.B", or one of "1-5 BCADA".
struct KeyEntry {
    int number = 0;
    GbkText answer;
};
// The answers of a line that holds nothing but answers of a key; nullopt for any other line. A
// single "3.B" counts only where `keyOpen` says a key has begun, as it could begin a question.
std::optional<std::vector<KeyEntry>> AnswerKeyLine(std::string_view line, bool keyOpen);

} // namespace zhidu
