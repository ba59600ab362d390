#include "bank/match_index.h"

#include <algorithm>
#include <numeric>

namespace zhidu {
namespace {

// A power of two of about two buckets per line, so that few pairs share one.
std::size_t PairBucketsFor(std::size_t lines) {
    std::size_t buckets = 4096;
    while (buckets < 2 * lines) buckets *= 2;
    return buckets;
}

} // namespace

std::vector<MatchTerm> MatchTerms(const std::vector<MatchCode>& codes) {
    std::vector<MatchTerm> terms;
    terms.reserve(2 * codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        terms.push_back({codes[i], 0});
        if (i + 1 < codes.size()) terms.push_back({codes[i], codes[i + 1]});
    }
    const auto key = [](MatchTerm t) { return std::uint32_t{t.first} << 16 | t.second; };
    std::sort(terms.begin(), terms.end(), [&](MatchTerm a, MatchTerm b) { return key(a) < key(b); });
    terms.erase(std::unique(terms.begin(), terms.end(), [&](MatchTerm a, MatchTerm b) { return key(a) == key(b); }),
                terms.end());
    return terms;
}

std::size_t MatchIndex::SlotOf(MatchTerm term) const {
    if (term.second == 0) return term.first;
    std::uint32_t h = term.first * 0x9E3779B1u ^ term.second * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return kCharacterSlots + (h & (pairBuckets_ - 1));
}

std::vector<std::uint32_t> MatchIndex::SlotsOf(std::string_view line, std::uint16_t& length) const {
    const std::vector<MatchCode> codes = MatchCharacters(QuestionPart(line));
    length = static_cast<std::uint16_t>(std::min<std::size_t>(codes.size(), UINT16_MAX));
    std::vector<std::uint32_t> slots;
    for (const MatchTerm term : MatchTerms(codes)) slots.push_back(static_cast<std::uint32_t>(SlotOf(term)));
    std::sort(slots.begin(), slots.end()); // pairs in one bucket count once per line
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
}

// Two passes: the slots of every line are gathered and counted, then laid out slot after slot.
MatchIndex::MatchIndex(const TextList& lines)
    : pairBuckets_(PairBucketsFor(lines.size())), builtLines_(lines.size()) {
    frequency_.assign(kCharacterSlots + pairBuckets_, 0);
    std::vector<std::uint32_t> slots;
    std::vector<std::size_t> ends;
    ends.reserve(lines.size());
    lengthOf_.reserve(lines.size());
    for (const GbkText& line : lines) {
        std::uint16_t length = 0;
        for (const std::uint32_t slot : SlotsOf(line, length)) {
            slots.push_back(slot);
            ++frequency_[slot];
        }
        ends.push_back(slots.size());
        lengthOf_.push_back(length);
        totalLength_ += length;
    }
    offsets_.assign(frequency_.size() + 1, 0);
    std::partial_sum(frequency_.begin(), frequency_.end(), offsets_.begin() + 1);
    std::vector<std::uint32_t> next(offsets_.begin(), offsets_.end() - 1);
    postings_.resize(slots.size());
    for (std::size_t id = 0, p = 0; id < ends.size(); ++id) {
        for (; p < ends[id]; ++p) postings_[next[slots[p]]++] = static_cast<std::uint32_t>(id);
    }
    positionOf_.resize(lines.size());
    std::iota(positionOf_.begin(), positionOf_.end(), 0u);
    idAt_ = positionOf_;
}

void MatchIndex::Append(std::string_view line) {
    const auto id = static_cast<std::uint32_t>(positionOf_.size());
    std::uint16_t length = 0;
    for (const std::uint32_t slot : SlotsOf(line, length)) {
        added_[slot].push_back(id);
        ++frequency_[slot];
    }
    positionOf_.push_back(static_cast<std::uint32_t>(idAt_.size()));
    idAt_.push_back(id);
    lengthOf_.push_back(length);
    totalLength_ += length;
    ++changes_;
}

void MatchIndex::RemoveAt(std::size_t position, std::string_view line) {
    if (position >= idAt_.size()) return;
    const std::uint32_t id = idAt_[position];
    std::uint16_t length = 0;
    for (const std::uint32_t slot : SlotsOf(line, length)) --frequency_[slot];
    totalLength_ -= lengthOf_[id];
    positionOf_[id] = kRemoved;
    idAt_.erase(idAt_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t p = position; p < idAt_.size(); ++p) positionOf_[idAt_[p]] = static_cast<std::uint32_t>(p);
    ++changes_;
}

bool MatchIndex::WantsRebuild() const { return changes_ > std::max<std::size_t>(1024, builtLines_ / 4); }

double MatchIndex::AverageLength() const {
    return idAt_.empty() ? 0.0 : static_cast<double>(totalLength_) / static_cast<double>(idAt_.size());
}

std::size_t MatchIndex::MemoryBytes() const {
    constexpr std::size_t u32 = sizeof(std::uint32_t);
    std::size_t bytes = (offsets_.capacity() + postings_.capacity() + frequency_.capacity() +
                         positionOf_.capacity() + idAt_.capacity()) * u32 +
                        lengthOf_.capacity() * sizeof(std::uint16_t);
    for (const auto& [slot, ids] : added_) bytes += ids.capacity() * u32 + 4 * sizeof(void*);
    return bytes;
}

const MatchIndex& LazyMatchIndex::Get(const TextList& lines) const {
    const std::lock_guard lock(building_);
    if (!index_) index_ = std::make_unique<MatchIndex>(lines);
    return *index_;
}

} // namespace zhidu
