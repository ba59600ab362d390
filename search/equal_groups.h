// Grouping equal texts by hashing, for the duplicate filter and the duplicate statistics.
#pragma once

#include "platform/progress.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace zhidu {

// Items 0..n-1 grouped by equal text, each group named by its slot in an open-addressing table.
struct EqualGroups {
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::vector<std::uint32_t> groupOf;  // item -> its slot
    std::vector<std::uint64_t> slots;    // hash tag << 32 | the last item with that text
    std::vector<std::uint32_t> previous; // item -> the item before it with that text, or kNone (when chained)

    std::uint32_t LastOfGroup(std::size_t i) const { return static_cast<std::uint32_t>(slots[groupOf[i]]); }
    bool IsLastOfItsGroup(std::size_t i) const { return LastOfGroup(i) == i; }
};

// A large list makes a table far larger than the cache, so each slot also holds the upper half
// of its text's hash (an item is looked at only when that matches), and the slot of an item a
// little ahead is fetched while the current one is placed. Indices are 32 bits wide: the arrays
// are fresh memory, and touching less of it pays. `chained` also fills `previous`.
template <class TextOf>
EqualGroups GroupEqualTexts(std::size_t n, TextOf textOf, bool chained, const Progress& progress = {}) {
    std::size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    constexpr std::size_t kAhead = 16;
    EqualGroups groups;
    std::vector<std::uint64_t>& slots = groups.slots;
    slots.assign(capacity, kEmpty);
    groups.groupOf.resize(n);
    if (chained) groups.previous.resize(n);
    const std::hash<std::string_view> hash;
    std::size_t hashes[kAhead];
    auto fetch = [&](std::size_t i) {
        hashes[i % kAhead] = hash(textOf(i));
        __builtin_prefetch(&slots[hashes[i % kAhead] & (capacity - 1)]);
    };
    for (std::size_t i = 0; i < std::min(n, kAhead); ++i)
        fetch(i);
    for (std::size_t i = 0; i < n; ++i) {
        progress.Step(i, n);
        const std::size_t h = hashes[i % kAhead];
        if (i + kAhead < n) fetch(i + kAhead);
        const std::string_view text = textOf(i);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        std::size_t s = h & (capacity - 1);
        while (slots[s] != kEmpty && (static_cast<std::uint32_t>(slots[s] >> 32) != tag ||
                                      textOf(static_cast<std::uint32_t>(slots[s])) != text)) {
            s = (s + 1) & (capacity - 1);
        }
        if (chained)
            groups.previous[i] =
                slots[s] == kEmpty ? EqualGroups::kNone : static_cast<std::uint32_t>(slots[s]);
        slots[s] = std::uint64_t{tag} << 32 | i;
        groups.groupOf[i] = static_cast<std::uint32_t>(s);
    }
    return groups;
}

} // namespace zhidu
