/*
 * Reference search and duplicate filters over plain line lists, collecting hits into one
 * CRLF-joined text that is split again at the end. SearchCommand scans the main bank, then the
 * check bank with a fixed prefix on each hit, and can pass the hits through RemoveDuplicates.
 * DeleteDuplicates is a separate filter based on substrings.
 */
#include "bench/reference/search_reference.h"

#include "bench/reference/text_reference.h"

namespace zhidu::reference {
namespace {

bool Equal(std::string_view a, std::string_view b) {
    return ToUpperCase(ToHalfWidth(a)) == ToUpperCase(ToHalfWidth(b));
}

GbkText MatchKey(std::string_view text) {
    return ToLowerCase(ToHalfWidth(text));
}

void Scan(const TextList& bank, std::string_view searchText, std::string_view prefix, GbkText& hitText) {
    const std::size_t n = bank.size();
    for (std::size_t i = 0; i < n; ++i) {
        const GbkText& line = bank[i];
        // A line that matches both by its initials and by its own text is appended twice; the
        // duplicate filter, when requested, collapses the pair.
        if (FindText(MatchKey(PinyinInitials(line)), MatchKey(searchText)) != -1) {
            hitText = JoinTexts({hitText, prefix, line, "\r\n"});
        }
        if (FindText(MatchKey(line), MatchKey(searchText)) != -1) {
            hitText = JoinTexts({hitText, prefix, line, "\r\n"});
        }
    }
}

} // namespace

GbkText RemoveDuplicates(TextList& list, int mode) {
    if (mode == 1) {
        TextList repeated;
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            int count = 0;
            for (std::size_t j = 0; j < n; ++j)
                count += Equal(list[j], list[i]) ? 1 : 0;
            // Only items occurring more than once survive: [a, A, b] gives [A, A], which the loop
            // below reduces to [A].
            if (count > 1) repeated.push_back(ToUpperCase(ToHalfWidth(list[i])));
        }
        list = repeated;
    }
    TextList kept;
    for (const GbkText& item : list) {
        const std::size_t m = kept.size();
        for (std::size_t j = 0; j < m; ++j) {
            // An equal earlier item is removed and the new one appended, so the survivor sits at
            // the last occurrence: [x, y, X] becomes [Y, X].
            if (Equal(kept[j], item)) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
        kept.push_back(ToUpperCase(ToHalfWidth(item)));
    }
    GbkText result;
    for (const GbkText& item : kept)
        result = JoinTexts({result, item, "\r\n"});
    return result;
}

TextList SearchCommand(const TextList& mainBank, const TextList& checkBank, std::string_view searchText,
                       bool removeDuplicates) {
    // An empty query returns the main bank unchanged, with nothing from the check bank.
    if (searchText.empty()) return mainBank;
    GbkText hitText;
    Scan(mainBank, searchText, "", hitText);
    Scan(checkBank, searchText, "(QQvu)", hitText);
    TextList hits = reference::SplitText(hitText, "\r\n");
    if (removeDuplicates) hits = reference::SplitText(RemoveDuplicates(hits, 0), "\r\n");
    return hits;
}

} // namespace zhidu::reference

namespace zhidu::reference {

TextList DeleteDuplicates(const TextList& lines) {
    GbkText kept;
    for (const GbkText& line : lines) {
        // The line is sought anywhere in the kept text, so a line found inside an earlier, longer
        // line is dropped as well.
        if (FindText(kept, line) == -1) kept = JoinTexts({kept, line, "\r\n"});
    }
    return SplitText(kept, "\r\n");
}

} // namespace zhidu::reference
