#include "search/hit_marks.h"

#include "search/search.h"
#include "text/entry_format.h"

#include <algorithm>
#include <string>

namespace zhidu {
namespace {

// One of the two keys the search compares, built a character at a time so that every key byte
// knows the character it came from.
struct CharacterKey {
    std::string bytes;
    std::vector<MarkedRange> owners; // for each key byte, the item bytes of its character

    void Add(std::string_view piece, MarkedRange character) {
        bytes += piece;
        owners.insert(owners.end(), piece.size(), character);
    }

    // The characters behind every character-aligned occurrence of `sought`, as the search finds
    // them, overlapping ones included (the next try starts one character after the last find). A
    // character without a letter between two initials is not marked.
    void MarkOccurrences(std::string_view sought, std::vector<MarkedRange>& marks) const {
        for (TextPos at = FindText(bytes, sought); at != -1;) {
            const auto first = static_cast<std::size_t>(at - 1);
            for (std::size_t k = first; k < first + sought.size(); ++k)
                marks.push_back(owners[k]);
            at = FindText(bytes, sought, at + (IsLeadByte(static_cast<unsigned char>(bytes[first])) ? 2 : 1));
        }
    }
};

std::vector<MarkedRange> Merged(std::vector<MarkedRange> marks) {
    std::sort(marks.begin(), marks.end(),
              [](const MarkedRange& a, const MarkedRange& b) { return a.begin < b.begin; });
    std::vector<MarkedRange> merged;
    for (const MarkedRange& mark : marks) {
        if (!merged.empty() && mark.begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, mark.end);
        } else {
            merged.push_back(mark);
        }
    }
    return merged;
}

} // namespace

std::vector<MarkedRange> MatchedRanges(std::string_view item, std::string_view searchText) {
    const GbkText sought = MatchKey(searchText);
    if (sought.empty()) return {};
    // The filter turns the prefix upper case with the rest of the item.
    const bool checkBankItem =
        ToUpperCase(item.substr(0, kCheckBankPrefix.size())) == ToUpperCase(kCheckBankPrefix);
    const std::size_t start = checkBankItem ? kCheckBankPrefix.size() : 0;
    // Both keys are made character by character (half-width lower case; one letter for each
    // Chinese character), so a key built from the pieces equals the key of the whole line.
    CharacterKey text;
    CharacterKey pinyin;
    for (std::size_t i = start; i < item.size();) {
        const std::size_t length =
            IsLeadByte(static_cast<unsigned char>(item[i])) && i + 1 < item.size() ? 2 : 1;
        const std::string_view character = item.substr(i, length);
        const MarkedRange range{i, i + length};
        text.Add(MatchKey(character), range);
        pinyin.Add(MatchKey(PinyinInitials(character)), range);
        i += length;
    }
    std::vector<MarkedRange> marks;
    text.MarkOccurrences(sought, marks);
    pinyin.MarkOccurrences(sought, marks);
    return Merged(std::move(marks));
}

} // namespace zhidu
