#include "text/match_text.h"

#include "text/entry_format.h"
#include "text/half_width.h"

namespace zhidu {
namespace {

constexpr bool IsSymbolRow(unsigned char lead) { return lead >= 0xA1 && lead <= 0xA9; }

constexpr bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::vector<MatchCode> MatchCharacters(std::string_view text) {
    std::vector<MatchCode> codes;
    codes.reserve(text.size() / 2 + 1);
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c) && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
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
    return codes;
}

std::string_view QuestionPart(std::string_view line) {
    const TextPos open = FindText(line, kOpenMark);
    return open > 1 ? line.substr(0, static_cast<std::size_t>(open - 1)) : line;
}

} // namespace zhidu
