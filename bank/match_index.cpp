#include "bank/match_index.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <numeric>

#include <sys/mman.h>

namespace zhidu {
namespace {

// A power of two: about one bucket per four lines, so that a small bank's pairs rarely share one,
// and at most 65,536, so that the counts and cursors of a large bank's build stay in the cache
// (the pairs that share a bucket only add candidates, which the alignment sorts out).
std::size_t PairBucketsFor(std::size_t lines) {
    std::size_t buckets = 4096;
    while (buckets < lines / 4 && buckets < MatchSlots::kMostPairBuckets)
        buckets *= 2;
    return buckets;
}

// Room for `count` ids, uninitialised, in huge pages where the system gives them: the build writes
// the ids all over the array, and with small pages most of those writes would miss the address
// cache and a first write to each page would fault.
std::uint32_t* AllocatePostings(std::size_t count) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t bytes =
        (std::max<std::size_t>(count, 1) * sizeof(std::uint32_t) + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, bytes);
    if (p == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(p, bytes, MADV_HUGEPAGE); // only advice: without huge pages the build is slower, not wrong
#endif
    return static_cast<std::uint32_t*>(p);
}

} // namespace

void MatchIndex::FreePostings::operator()(std::uint32_t* p) const {
    std::free(p);
}

MatchSlots::MatchSlots(std::size_t lines) : pairBuckets_(PairBucketsFor(lines)) {}

// A term held by more than a 64th of the lines, and by more than 1,000.
std::size_t MatchSlots::PostingCap(std::size_t lines) {
    return std::max<std::size_t>(1000, lines / 64);
}

std::uint16_t MatchIndex::CollectSlots(std::string_view line, Scratch& scratch) const {
    AssignQuestionMatchCharacters(scratch.codes, line);
    std::vector<std::uint32_t>& distinct = scratch.distinct;
    distinct.clear();
    slots_.ForEach(scratch.codes, [&distinct](std::uint32_t slot) { distinct.push_back(slot); });
    std::sort(distinct.begin(), distinct.end()); // a term, or pairs in one bucket, count once per line
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return MatchSlots::ClampedLength(scratch.codes);
}

// Two passes over the lines, which find their slots anew each time rather than keep them all:
// the first counts the lines per slot, the second lays the ids out slot after slot. `seen` holds
// the last line that reached each slot, so a line counts once per slot.
MatchIndex::MatchIndex(const PackedTexts& lines) : slots_(lines.Size()), builtLines_(lines.Size()) {
    frequency_.assign(slots_.Count(), 0);
    lengthOf_.reserve(lines.Size());
    std::vector<MatchCode> codes;
    std::vector<std::uint32_t> seen(frequency_.size(), kRemoved);
    for (std::uint32_t id = 0; id < lines.Size(); ++id) {
        AssignQuestionMatchCharacters(codes, lines.At(id));
        lengthOf_.push_back(MatchSlots::ClampedLength(codes));
        totalLength_ += lengthOf_.back();
        slots_.ForEach(codes, [&](std::uint32_t slot) {
            if (seen[slot] != id) ++frequency_[slot];
            seen[slot] = id;
        });
    }
    const std::size_t cap = MatchSlots::PostingCap(lines.Size());
    posted_.resize(frequency_.size());
    offsets_.assign(frequency_.size() + 1, 0);
    for (std::size_t slot = 0; slot < frequency_.size(); ++slot) {
        posted_[slot] = frequency_[slot] <= cap;
        offsets_[slot + 1] = offsets_[slot] + (posted_[slot] ? frequency_[slot] : 0);
    }
    postingCount_ = offsets_.back();
    postings_.reset(AllocatePostings(postingCount_));
    std::vector<std::uint32_t> next(offsets_.begin(), offsets_.end() - 1);
    std::fill(seen.begin(), seen.end(), kRemoved);
    for (std::uint32_t id = 0; id < lines.Size(); ++id) {
        AssignQuestionMatchCharacters(codes, lines.At(id));
        slots_.ForEach(codes, [&](std::uint32_t slot) {
            if (seen[slot] != id && posted_[slot]) postings_[next[slot]++] = id;
            seen[slot] = id;
        });
    }
    positionOf_.resize(lines.Size());
    std::iota(positionOf_.begin(), positionOf_.end(), 0U);
    idAt_ = positionOf_;
}

MatchPostings MatchIndex::Postings(MatchTerm term) const {
    const std::size_t slot = slots_.Of(term);
    MatchPostings postings{{postings_.get() + offsets_[slot], postings_.get() + offsets_[slot + 1]}, {}};
    if (const auto added = added_.find(static_cast<std::uint32_t>(slot)); added != added_.end())
        postings.added = added->second;
    return postings;
}

void MatchIndex::Append(std::string_view line) {
    const auto id = static_cast<std::uint32_t>(positionOf_.size());
    Scratch scratch;
    const std::uint16_t length = CollectSlots(line, scratch);
    for (const std::uint32_t slot : scratch.distinct) {
        if (posted_[slot]) added_[slot].push_back(id);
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
    Scratch scratch;
    CollectSlots(line, scratch);
    for (const std::uint32_t slot : scratch.distinct)
        --frequency_[slot];
    totalLength_ -= lengthOf_[id];
    positionOf_[id] = kRemoved;
    idAt_.erase(idAt_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t p = position; p < idAt_.size(); ++p)
        positionOf_[idAt_[p]] = static_cast<std::uint32_t>(p);
    ++changes_;
}

bool MatchIndex::WantsRebuild() const {
    return changes_ > std::max<std::size_t>(1024, builtLines_ / 4);
}

double MatchIndex::AverageLength() const {
    return idAt_.empty() ? 0.0 : static_cast<double>(totalLength_) / static_cast<double>(idAt_.size());
}

std::size_t MatchIndex::MemoryBytes() const {
    constexpr std::size_t u32 = sizeof(std::uint32_t);
    std::size_t bytes = (offsets_.capacity() + postingCount_ + frequency_.capacity() +
                         positionOf_.capacity() + idAt_.capacity()) *
                            u32 +
                        lengthOf_.capacity() * sizeof(std::uint16_t) + posted_.capacity();
    for (const auto& [slot, ids] : added_)
        bytes += ids.capacity() * u32 + 4 * sizeof(void*);
    return bytes;
}

} // namespace zhidu
