#include "text/match_text.h"

#include "text/entry_format.h"
#include "text/half_width.h"

namespace zhidu {
namespace {

constexpr bool IsSymbolRow(unsigned char lead) {
    return lead >= 0xA1 && lead <= 0xA9;
}

constexpr bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The codes of `text` into `codes`; with `questionOnly` they end at the first 【 unless the text
// begins with it, as QuestionPart's text does.
void AssignCodes(std::vector<MatchCode>& codes, std::string_view text, bool questionOnly) {
    codes.clear();
    const auto open0 = static_cast<unsigned char>(kOpenMark[0]);
    const auto open1 = static_cast<unsigned char>(kOpenMark[1]);
    questionOnly = questionOnly && !text.starts_with(kOpenMark);
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c) && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            if (questionOnly && c == open0 && trail == open1) return;
            i += 2;
            if (!IsSymbolRow(c)) {
                codes.push_back(static_cast<MatchCode>(c << 8 | trail));
                continue;
            }
            c = HalfWidthOf(c, trail);
        } else {
            ++i;
        }
        if (IsAsciiLetterOrDigit(c)) codes.push_back(c >= 'a' ? static_cast<MatchCode>(c - 'a' + 'A') : c);
    }
}

} // namespace

std::vector<MatchCode> MatchCharacters(std::string_view text) {
    std::vector<MatchCode> codes;
    AssignCodes(codes, text, false);
    return codes;
}

void AssignMatchCharacters(std::vector<MatchCode>& codes, std::string_view text) {
    AssignCodes(codes, text, false);
}

void AssignQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view line) {
    AssignCodes(codes, line, true);
}

std::string_view QuestionPart(std::string_view line) {
    const TextPos open = FindText(line, kOpenMark);
    return open > 1 ? line.substr(0, static_cast<std::size_t>(open - 1)) : line;
}

} // namespace zhidu
