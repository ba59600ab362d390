// What to mark in a listed hit when the list is drawn: the characters where the search text was
// found in the line's text, and the characters whose pinyin initials spelled it. Drawing only:
// nothing here changes a hit.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zhidu {

// Bytes [begin, end) of a hit, always whole characters.
struct MarkedRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const MarkedRange&, const MarkedRange&) = default;
};

// The marked ranges of list item `item` for search text `searchText` (in standard form), in order
// and merged where they touch: every place where the search's text test or pinyin test finds the
// text. A check-bank item's prefix is never marked; an empty search text marks nothing.
std::vector<MarkedRange> MatchedRanges(std::string_view item, std::string_view searchText);

} // namespace zhidu
