#include "bank/match_index.h"

#include <algorithm>
#include <bit>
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

// Room for `count` bytes of ids, uninitialised, in huge pages where the system gives them: the build
// writes the ids all over the array, and with small pages most of those writes would miss the
// address cache and a first write to each page would fault.
std::uint8_t* AllocatePostings(std::size_t count) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t bytes = (std::max<std::size_t>(count, 1) + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, bytes);
    if (p == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(p, bytes, MADV_HUGEPAGE); // only advice: without huge pages the build is slower, not wrong
#endif
    return static_cast<std::uint8_t*>(p);
}

// The bytes of `distance` in the postings' code: seven bits a byte, low bits first, the top bit
// set on every byte but the last.
std::size_t CodedBytes(std::uint32_t distance) {
    return static_cast<std::size_t>(std::bit_width(distance | 1U) + 6) / 7;
}

std::size_t PutCoded(std::uint8_t* out, std::uint32_t distance) {
    std::size_t at = 0;
    for (; distance >= 0x80; distance >>= 7)
        out[at++] = static_cast<std::uint8_t>(distance | 0x80);
    out[at++] = static_cast<std::uint8_t>(distance);
    return at;
}

// The distance of line `id` from the slot's line before it, `last` (kRemoved for none).
std::uint32_t DistanceFrom(std::uint32_t last, std::uint32_t id) {
    return last == MatchIndex::kRemoved ? id : id - last;
}

} // namespace

void MatchIndex::FreePostings::operator()(std::uint8_t* p) const {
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
// the first counts the lines and the bytes of their ids per slot, the second lays the ids out slot
// after slot. `seen` holds the last line that reached each slot, so a line counts once per slot
// and each id is written as its distance from that one.
MatchIndex::MatchIndex(const PackedTexts& lines) : slots_(lines.Size()), builtLines_(lines.Size()) {
    frequency_.assign(slots_.Count(), 0);
    lengthOf_.reserve(lines.Size());
    std::vector<MatchCode> codes;
    std::vector<std::uint32_t> seen(frequency_.size(), kRemoved);
    std::vector<std::size_t> codedBytes(frequency_.size(), 0);
    for (std::uint32_t id = 0; id < lines.Size(); ++id) {
        AssignQuestionMatchCharacters(codes, lines.At(id));
        lengthOf_.push_back(MatchSlots::ClampedLength(codes));
        totalLength_ += lengthOf_.back();
        slots_.ForEach(codes, [&](std::uint32_t slot) {
            if (seen[slot] == id) return;
            ++frequency_[slot];
            codedBytes[slot] += CodedBytes(DistanceFrom(seen[slot], id));
            seen[slot] = id;
        });
    }
    const std::size_t cap = MatchSlots::PostingCap(lines.Size());
    posted_.resize(frequency_.size());
    offsets_.assign(frequency_.size() + 1, 0);
    for (std::size_t slot = 0; slot < frequency_.size(); ++slot) {
        posted_[slot] = frequency_[slot] <= cap;
        offsets_[slot + 1] = offsets_[slot] + (posted_[slot] ? codedBytes[slot] : 0);
    }
    postingBytes_ = offsets_.back();
    postings_.reset(AllocatePostings(postingBytes_));
    std::vector<std::size_t> next(offsets_.begin(), offsets_.end() - 1);
    std::fill(seen.begin(), seen.end(), kRemoved);
    for (std::uint32_t id = 0; id < lines.Size(); ++id) {
        AssignQuestionMatchCharacters(codes, lines.At(id));
        slots_.ForEach(codes, [&](std::uint32_t slot) {
            if (seen[slot] == id) return;
            if (posted_[slot])
                next[slot] += PutCoded(postings_.get() + next[slot], DistanceFrom(seen[slot], id));
            seen[slot] = id;
        });
    }
    idCount_ = lineCount_ = lines.Size();
}

MatchPostings MatchIndex::Postings(MatchTerm term) const {
    const std::size_t slot = slots_.Of(term);
    MatchPostings postings{.coded = {postings_.get() + offsets_[slot], postings_.get() + offsets_[slot + 1]}};
    if (const auto added = added_.find(static_cast<std::uint32_t>(slot)); added != added_.end())
        postings.added = added->second;
    return postings;
}

void MatchIndex::Append(std::string_view line) {
    const auto id = static_cast<std::uint32_t>(idCount_);
    Scratch scratch;
    const std::uint16_t length = CollectSlots(line, scratch);
    for (const std::uint32_t slot : scratch.distinct) {
        if (posted_[slot]) added_[slot].push_back(id);
        ++frequency_[slot];
    }
    if (!IdsArePositions()) {
        positionOf_.push_back(static_cast<std::uint32_t>(lineCount_));
        idAt_.push_back(id);
    }
    ++idCount_;
    ++lineCount_;
    lengthOf_.push_back(length);
    totalLength_ += length;
    ++changes_;
}

void MatchIndex::RemoveAt(std::size_t position, std::string_view line) {
    if (position >= lineCount_) return;
    if (IdsArePositions()) ListIdsAndPositions();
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
    --lineCount_;
    ++changes_;
}

void MatchIndex::ListIdsAndPositions() {
    positionOf_.resize(idCount_);
    std::iota(positionOf_.begin(), positionOf_.end(), 0U);
    idAt_ = positionOf_;
}

bool MatchIndex::WantsRebuild() const {
    return changes_ > std::max<std::size_t>(1024, builtLines_ / 4);
}

double MatchIndex::AverageLength() const {
    return lineCount_ == 0 ? 0.0 : static_cast<double>(totalLength_) / static_cast<double>(lineCount_);
}

std::size_t MatchIndex::MemoryBytes() const {
    constexpr std::size_t u32 = sizeof(std::uint32_t);
    std::size_t bytes = (frequency_.capacity() + positionOf_.capacity() + idAt_.capacity()) * u32 +
                        offsets_.capacity() * sizeof(std::size_t) + postingBytes_ +
                        lengthOf_.capacity() * sizeof(std::uint16_t) + posted_.capacity();
    for (const auto& [slot, ids] : added_)
        bytes += ids.capacity() * u32 + 4 * sizeof(void*);
    return bytes;
}

} // namespace zhidu
