#include "search/bank_text_search.h"

#include "bank/bank.h"
#include "search/bank_parts.h"
#include "search/duplicate_filter.h"
#include "search/initials_lines.h"
#include "search/search.h"
#include "text/entry_format.h"

#include <algorithm>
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

// Only a character of the changed rows, or a single byte, has a standard form of one byte; a
// double-byte character of any other row is its own standard form.
std::vector<std::string> SourcesOf(std::string_view s) {
    const auto b = static_cast<Byte>(s[0]);
    if (IsLeadByte(b)) {
        if (s.size() >= 2 && !IsChangedRow(b)) return {std::string(s.substr(0, 2))};
        return {};
    }
    const std::string target(1, static_cast<char>(b));
    std::vector<std::string> sources;
    for (const Byte row : kChangedRows) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            std::string pair{static_cast<char>(row), static_cast<char>(trail)};
            if (ToStandardForm(pair) == target) sources.push_back(std::move(pair));
        }
    }
    for (int single = 0; single < 0x80; ++single) {
        std::string one(1, static_cast<char>(single));
        if (ToStandardForm(one) == target) sources.push_back(std::move(one));
    }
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
    return raw.find(kEquals) != std::string_view::npos ||
           raw.find(kFullWidthEquals) != std::string_view::npos;
}

// The search's two tests on one line of a bank text, as loading the line into a bank and searching
// it gives them: each test that passes hands over the line's bank form once.
void SearchLineGenerally(const Query& q, std::string_view raw, const HitSink& emit) {
    const bool quoted = MayBeQuotedPair(raw);
    const bool pinyinHit = q.lettersOnly && !quoted && FindText(PinyinInitials(raw), q.s) != -1;
    if (!quoted && !pinyinHit && !MayContain(q, raw)) return;
    const GbkText line = quoted ? ToStandardForm(ToBankLine(raw)) : ToStandardForm(raw);
    int times = FindText(line, q.s) != -1 ? 1 : 0;
    if (quoted)
        times += q.lettersOnly && FindText(PinyinInitials(line), q.s) != -1 ? 1 : 0;
    else
        times += pinyinHit ? 1 : 0;
    for (int t = 0; t < times; ++t)
        emit(line);
}

// How a run of whole lines is searched for `q`: by substring search over the raw text for a
// Chinese text, in one pass of matchers over the raw text for initials, line by line for any other.
LinesSearch LinesSearchFor(const Query& q) {
    LinesSearch lineByLine = [&q](std::string_view lines, const HitSink& emit) {
        for (std::string_view line : SplitLineViews(lines))
            SearchLineGenerally(q, line, emit);
    };
    if (IsInitialsQuery(q.s)) {
        return [s = q.s, lineByLine](std::string_view lines, const HitSink& emit) {
            SearchInitialsLines(lines, s, lineByLine, emit);
        };
    }
    if (!IsUnchangedChinese(q.s)) return lineByLine;
    return [s = q.s, lineByLine](std::string_view lines, const HitSink& emit) {
        SearchChineseLines(lines, s, lineByLine, emit);
    };
}

void EmitAll(const TextList& hits, const HitSink& sink) {
    for (const GbkText& hit : hits)
        sink(hit);
}

// Takes the hits in their order and hands them to the sink as soon as that is sure to be right:
// while every item so far rejoins as itself (a later item cannot change those), and never before
// the end with the filter on, which needs them all.
class HitCollector {
  public:
    HitCollector(const HitSink& sink, bool removeDuplicates)
        : sink_(sink), removeDuplicates_(removeDuplicates) {}

    void Add(std::string_view hit) {
        if (!removeDuplicates_ && held_.empty() && RejoinsAsItself(hit)) {
            sink_(hit);
        } else {
            held_.emplace_back(hit);
        }
    }

    HitSink AsSink() {
        return [this](std::string_view hit) { Add(hit); };
    }

    // After the main-bank hits: the check-bank hits, then what was held, rejoined and filtered.
    void Finish(std::string_view checkText, const Query& q) {
        const GbkText key = MatchKey(q.s);
        for (std::string_view line : SplitLineViews(checkText)) {
            const bool pinyinHit = q.lettersOnly && FindText(MatchKey(PinyinInitials(line)), key) != -1;
            const bool textHit = MayContain(q, line) && FindText(MatchKey(line), key) != -1;
            for (int t = 0; t < pinyinHit + textHit; ++t)
                Add(JoinTexts({kCheckBankPrefix, line}));
        }
        TextList rest = RejoinLines(std::move(held_));
        EmitAll(removeDuplicates_ ? RemoveDuplicateLines(std::move(rest)) : rest, sink_);
    }

  private:
    const HitSink& sink_;
    bool removeDuplicates_;
    TextList held_;
};

bool IsStandardForm(std::string_view searchText) {
    return !searchText.empty() && ToStandardForm(searchText) == searchText;
}

// The empty text lists the whole main bank: every line as loading gives it, nothing filtered, and
// no line of the check bank.
void ListEveryLine(std::string_view lines, const HitSink& emit) {
    for (std::string_view line : SplitLineViews(lines))
        emit(ToLoadedLine(line));
}

} // namespace

void SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                    bool removeDuplicates, const HitSink& sink) {
    if (searchText.empty()) {
        SearchTextInParts(mainText, ListEveryLine, sink);
        return;
    }
    if (!IsStandardForm(searchText)) {
        Bank mainBank;
        for (std::string_view line : SplitLineViews(mainText))
            mainBank.Append(ToLoadedLine(line));
        Bank checkBank;
        checkBank.Assign(SplitText(checkText, kLineEnd));
        EmitAll(SearchBanks(mainBank, checkBank, searchText, removeDuplicates), sink);
        return;
    }
    const Query q = MakeQuery(searchText);
    HitCollector hits(sink, removeDuplicates);
    SearchTextInParts(mainText, LinesSearchFor(q), hits.AsSink());
    hits.Finish(checkText, q);
}

FileSearch SearchBankFile(std::size_t mainSize, const ReadAt& readMain, std::string_view checkText,
                          std::string_view searchText, bool removeDuplicates, const HitSink& sink,
                          std::optional<std::size_t>* endMarkAt) {
    if (searchText.empty()) return SearchFileInParts(mainSize, readMain, ListEveryLine, sink, endMarkAt);
    if (!IsStandardForm(searchText)) return FileSearch::kNotApplicable;
    const Query q = MakeQuery(searchText);
    HitCollector hits(sink, removeDuplicates);
    const FileSearch result =
        SearchFileInParts(mainSize, readMain, LinesSearchFor(q), hits.AsSink(), endMarkAt);
    if (result == FileSearch::kSearched) hits.Finish(checkText, q);
    return result;
}

TextList SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                        bool removeDuplicates) {
    TextList hits;
    SearchBankText(mainText, checkText, searchText, removeDuplicates,
                   [&hits](std::string_view hit) { hits.emplace_back(hit); });
    return hits;
}

} // namespace zhidu
