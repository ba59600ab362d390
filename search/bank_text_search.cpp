#include "search/bank_text_search.h"

#include "bank/bank.h"
#include "search/duplicate_filter.h"
#include "search/search.h"
#include "text/entry_format.h"

#include <algorithm>
#include <string.h>
#include <thread>
#include <vector>

namespace zhidu {
namespace {

using Byte = unsigned char;

// What a line must hold before its standard form can contain the search text. `s` is in standard
// form, so comparing standard forms (and their pinyin keys) directly equals comparing match keys.
struct Query {
    std::string_view s;
    bool lettersOnly = false; // only such a text can occur in a pinyin key
    // Byte patterns one of which a raw line holds when its standard form contains `s`: the forms
    // that standardization turns into the first character of `s`.
    std::vector<std::string> firstCharacterSources;
};

std::vector<std::string> SourcesOf(std::string_view s) {
    const auto b = static_cast<Byte>(s[0]);
    if (IsLeadByte(b)) {
        // A double-byte character outside rows A1 and A3 is never changed nor produced.
        if (s.size() >= 2 && b != 0xA1 && b != 0xA3) return {std::string(s.substr(0, 2))};
        return {};
    }
    std::vector<std::string> sources;
    for (int first = 0xA1; first <= 0xA3; first += 2) {
        for (int second = 0xA1; second <= 0xFE; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            if (ToStandardForm(pair) == std::string(1, static_cast<char>(b))) sources.push_back(pair);
        }
    }
    sources.emplace_back(1, static_cast<char>(b));
    if (b >= 'A' && b <= 'Z') sources.emplace_back(1, static_cast<char>(b + 0x20));
    return sources;
}

Query MakeQuery(std::string_view s) {
    Query q{s, std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), SourcesOf(s)};
    return q;
}

bool MayContain(const Query& q, std::string_view raw) {
    if (q.firstCharacterSources.empty()) return true;
    return std::any_of(q.firstCharacterSources.begin(), q.firstCharacterSources.end(),
                       [raw](const std::string& p) { return raw.find(p) != std::string_view::npos; });
}

// A quoted pair can only appear in the standard form of a line that holds an equals sign.
bool MayBeQuotedPair(std::string_view raw) {
    return raw.find('=') != std::string_view::npos || raw.find("\xA3\xBD") != std::string_view::npos;
}

void SearchMainLines(const Query& q, const std::vector<std::string_view>& lines, std::size_t begin,
                     std::size_t end, TextList& hits) {
    for (std::size_t i = begin; i < end; ++i) {
        const std::string_view raw = lines[i];
        const bool quoted = MayBeQuotedPair(raw);
        const bool pinyinHit = q.lettersOnly && !quoted && FindText(PinyinInitials(raw), q.s) != -1;
        if (!quoted && !pinyinHit && !MayContain(q, raw)) continue;
        GbkText line = quoted ? ToStandardForm(ToBankLine(raw)) : ToStandardForm(raw);
        int times = FindText(line, q.s) != -1 ? 1 : 0;
        if (quoted) times += q.lettersOnly && FindText(PinyinInitials(line), q.s) != -1 ? 1 : 0;
        else times += pinyinHit ? 1 : 0;
        for (int t = 0; t < times; ++t) hits.push_back(line);
    }
}

// The main-bank hits, the lines split between the processor's cores.
TextList SearchMainText(const Query& q, std::string_view mainText) {
    const std::vector<std::string_view> lines = SplitLineViews(mainText);
    const std::size_t parts = lines.size() < 20000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<TextList> partHits(parts);
    std::vector<std::thread> workers;
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t begin = lines.size() * p / parts;
        const std::size_t end = lines.size() * (p + 1) / parts;
        auto work = [&, p, begin, end] { SearchMainLines(q, lines, begin, end, partHits[p]); };
        if (p + 1 == parts) work();
        else workers.emplace_back(work);
    }
    for (std::thread& worker : workers) worker.join();
    TextList hits;
    for (TextList& part : partHits) std::move(part.begin(), part.end(), std::back_inserter(hits));
    return hits;
}

// Whether the character at `q` starts on a character boundary: the byte after one below 0x80 (a
// one-byte character or a trail byte) starts a character, and from there every character is two
// bytes of 0x80 or more.
bool IsBoundary(std::string_view text, std::size_t q) {
    std::size_t runStart = q;
    while (runStart > 0 && IsLeadByte(static_cast<Byte>(text[runStart - 1]))) --runStart;
    return (q - runStart) % 2 == 0;
}

// The start of the line holding position `at`: just after the last CR LF before it that the line
// split takes as a line end.
std::size_t LineStart(std::string_view text, std::size_t at) {
    for (std::size_t p = at; p >= 2;) {
        const void* lf = memrchr(text.data(), '\n', p);
        if (lf == nullptr) return 0;
        const auto n = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
        if (n >= 1 && text[n - 1] == '\r' && IsBoundary(text, n - 1)) return n + 1;
        p = n;
    }
    return 0;
}

// The end of the line starting at `start` (the position of its CR LF, or the end of the text).
std::size_t LineEnd(std::string_view text, std::size_t from) {
    for (std::size_t p = from;;) {
        const std::size_t cr = text.find("\r\n", p);
        if (cr == std::string_view::npos) return text.size();
        if (IsBoundary(text, cr)) return cr;
        p = cr + 1;
    }
}

// Whether the double-byte character `c` occurs in `text` as a character of its own.
bool HoldsCharacter(std::string_view text, std::string_view c) {
    for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1)) {
        if (IsBoundary(text, at)) return true;
    }
    return false;
}

// A text of double-byte characters outside rows A1 and A3 is left alone by standardization and
// never produced by it, and holds no letter, so only the text test can find it. When the bank
// text also holds no space and no equals sign (nothing that standardization deletes and no quoted
// pair that would shift bytes), a line whose standard form contains it holds it byte for byte:
// the library's substring search over the whole text then finds every candidate line.
bool CanSearchRawText(std::string_view mainText, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const auto lead = static_cast<Byte>(s[i]);
        if (!IsLeadByte(lead) || lead == 0xA1 || lead == 0xA3 || i + 1 == s.size()) return false;
        if (static_cast<Byte>(s[i + 1]) < 0x40) return false;
    }
    // Full-width spaces and equals signs as characters; their bytes also occur across characters.
    return mainText.find(' ') == std::string_view::npos && mainText.find('=') == std::string_view::npos &&
           !HoldsCharacter(mainText, "\xA1\xA1") && !HoldsCharacter(mainText, "\xA3\xBD");
}

TextList SearchRawText(std::string_view mainText, std::string_view s) {
    TextList hits;
    for (std::size_t from = 0; from < mainText.size();) {
        const std::size_t at = mainText.find(s, from);
        if (at == std::string_view::npos) break;
        const std::size_t start = LineStart(mainText, at);
        const std::size_t end = LineEnd(mainText, at);
        GbkText line = ToStandardForm(mainText.substr(start, end - start));
        if (FindText(line, s) != -1) hits.push_back(std::move(line));
        from = end + 2;
    }
    return hits;
}

} // namespace

TextList SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                        bool removeDuplicates) {
    if (searchText.empty() || ToStandardForm(searchText) != searchText) {
        Bank mainBank;
        for (std::string_view line : SplitLineViews(mainText)) mainBank.Append(ToStandardForm(ToBankLine(line)));
        Bank checkBank;
        checkBank.Assign(SplitText(checkText, "\r\n"));
        return SearchBanks(mainBank, checkBank, searchText, removeDuplicates);
    }
    const Query q = MakeQuery(searchText);
    TextList hits = CanSearchRawText(mainText, searchText) ? SearchRawText(mainText, searchText)
                                                            : SearchMainText(q, mainText);
    const GbkText key = MatchKey(searchText);
    for (std::string_view line : SplitLineViews(checkText)) {
        const bool pinyinHit = q.lettersOnly && FindText(MatchKey(PinyinInitials(line)), key) != -1;
        const bool textHit = MayContain(q, line) && FindText(MatchKey(line), key) != -1;
        for (int t = 0; t < pinyinHit + textHit; ++t) hits.push_back(JoinTexts({kCheckBankPrefix, line}));
    }
    hits = RejoinLines(std::move(hits));
    return removeDuplicates ? RemoveDuplicateLines(std::move(hits)) : hits;
}

} // namespace zhidu
