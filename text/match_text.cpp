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

// The codes of `text` after those in `codes`; with `questionOnly` they end at the first 【 unless
// the text begins with it, as QuestionPart's text does.
void AppendCodes(std::vector<MatchCode>& codes, std::string_view text, bool questionOnly) {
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
    AppendCodes(codes, text, false);
    return codes;
}

void AssignMatchCharacters(std::vector<MatchCode>& codes, std::string_view text) {
    codes.clear();
    AppendCodes(codes, text, false);
}

void AssignQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view line) {
    codes.clear();
    AppendCodes(codes, line, true);
}

void AppendQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view line) {
    AppendCodes(codes, line, true);
}

// The standard form changes no byte of the question part when it holds no space, no lower-case
// letter and no character of the rows it changes (kChangedRows); the line becomes a quoted pair
// only with an equals sign in it.
bool AppendLoadedQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view raw) {
    if (raw.starts_with(kOpenMark) || raw.find(kEquals) != std::string_view::npos ||
        raw.find(kFullWidthEquals) != std::string_view::npos) {
        return false;
    }
    const std::size_t start = codes.size();
    const auto open0 = static_cast<unsigned char>(kOpenMark[0]);
    const auto open1 = static_cast<unsigned char>(kOpenMark[1]);
    for (std::size_t i = 0; i < raw.size();) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (IsLeadByte(c) && i + 1 < raw.size()) {
            const auto trail = static_cast<unsigned char>(raw[i + 1]);
            if (c == open0 && trail == open1) return true;
            if (IsChangedRow(c)) {
                codes.resize(start);
                return false;
            }
            i += 2;
            // The other symbol rows hold no letter or digit.
            if (!IsSymbolRow(c)) codes.push_back(static_cast<MatchCode>(c << 8 | trail));
            continue;
        }
        if (c == kSpace || (c >= 'a' && c <= 'z')) {
            codes.resize(start);
            return false;
        }
        ++i;
        if (IsAsciiLetterOrDigit(c)) codes.push_back(c);
    }
    return true;
}

std::string_view QuestionPart(std::string_view line) {
    const TextPos open = FindText(line, kOpenMark);
    return open > 1 ? line.substr(0, static_cast<std::size_t>(open - 1)) : line;
}

} // namespace zhidu
