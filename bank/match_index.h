// The best-match index of a bank: for every character of a line's question part, and for every
// pair of neighbouring characters, the lines that hold it (postings), with the number of lines
// that hold it (document frequency) for the weights.
//
// Lines carry ids that never change while the index lives, so that removing a line does not
// rewrite the postings: the removed line's postings stay behind as dead ids, and its term counts
// go down at once. Added lines go into a small side table. When the side table and the dead ids
// grow large the owner drops the index and builds it anew on the next query.
#pragma once

#include "text/gbk_text.h"
#include "text/match_text.h"
#include "text/packed_texts.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace zhidu {

// A character (second == 0) or a pair of neighbouring characters.
struct MatchTerm {
    MatchCode first = 0;
    MatchCode second = 0;
};

// The ids of the lines that hold a term: those listed when the index was built (in ascending order,
// each as its distance from the one before in the bytes of a variable-length code, or plainly),
// then those added.
struct MatchPostings {
    std::span<const std::uint8_t> coded{};
    std::span<const std::uint32_t> plain{};
    std::span<const std::uint32_t> added{};

    // Calls visit(id) for each id in that order.
    template <typename Visit> void ForEach(Visit visit) const {
        std::uint32_t id = 0;
        for (std::size_t at = 0; at < coded.size();) {
            std::uint32_t distance = 0;
            for (int shift = 0;; shift += 7) {
                const std::uint8_t byte = coded[at++];
                distance |= std::uint32_t{byte & 0x7Fu} << shift;
                if (byte < 0x80) break;
            }
            id += distance;
            visit(id);
        }
        for (const std::uint32_t plainId : plain)
            visit(plainId);
        for (const std::uint32_t addedId : added)
            visit(addedId);
    }
};

// Where the index keeps a term's counts and postings: a slot per character, and one of a number of
// buckets (that grows with the lines) per hash of a pair, so that pairs which share a bucket are
// counted and listed together. Any other gathering of the same figures must use the same slots.
class MatchSlots {
  public:
    explicit MatchSlots(std::size_t lines);

    std::size_t Count() const { return kCharacterSlots + pairBuckets_; }
    std::size_t Of(MatchTerm term) const {
        if (term.second == 0) return term.first < 0x80 ? term.first : 0x80 + (term.first - 0x8000);
        std::uint32_t h = term.first * 0x9E3779B1u ^ term.second * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 13;
        return kCharacterSlots + (h & (pairBuckets_ - 1));
    }
    // Calls visit(slot) for every character and neighbouring pair of `codes`, repeats included.
    template <typename Visit> void ForEach(std::span<const MatchCode> codes, Visit visit) const {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            visit(static_cast<std::uint32_t>(Of({codes[i], 0})));
            if (i + 1 < codes.size()) visit(static_cast<std::uint32_t>(Of({codes[i], codes[i + 1]})));
        }
    }
    // A term that more than this many of `lines` lines hold gets no postings: it would weigh little
    // in a query and cost the most to visit, as the characters of 下一句是什么 would. It still
    // counts in the weights.
    static std::size_t PostingCap(std::size_t lines);
    // The number of match characters of a line that its length counts.
    static std::uint16_t ClampedLength(std::span<const MatchCode> codes) {
        return static_cast<std::uint16_t>(std::min<std::size_t>(codes.size(), UINT16_MAX));
    }

    // ASCII letters and digits (below 0x80), then the double-byte characters (0x8000 and up); the
    // pairs' buckets follow, at most kMostPairBuckets of them.
    static constexpr std::size_t kCharacterSlots = 0x80 + 0x8000;
    static constexpr std::size_t kMostPairBuckets = 65536;

  private:
    std::size_t pairBuckets_; // a power of two
};

class MatchIndex {
  public:
    static constexpr std::uint32_t kRemoved = UINT32_MAX;

    explicit MatchIndex(const PackedTexts& lines);

    void Append(std::string_view line);
    // `line` is the text of the line at `position`, which the bank removes next.
    void RemoveAt(std::size_t position, std::string_view line);
    // Whether the changes since the build have grown so large that a new build pays.
    bool WantsRebuild() const;

    std::size_t LineCount() const { return lineCount_; }
    double AverageLength() const;
    // Ids run from 0 to IdCount() - 1; removed lines' ids stay in that range.
    std::size_t IdCount() const { return idCount_; }
    // The line's current 0-based position in the bank, or kRemoved.
    std::uint32_t PositionOf(std::uint32_t id) const { return IdsArePositions() ? id : positionOf_[id]; }
    // The number of match characters of the line's question part.
    std::uint32_t LengthOf(std::uint32_t id) const { return lengthOf_[id]; }
    // How many lines hold the term (pairs that share a hash bucket are counted together).
    std::uint32_t DocumentFrequency(MatchTerm term) const { return frequency_[slots_.Of(term)]; }

    // Whether the term's lines are listed; a term held by too many lines is not (MatchSlots::PostingCap).
    bool HasPostings(MatchTerm term) const { return posted_[slots_.Of(term)] != 0; }

    // The ids whose lines held the term when they were indexed, removed ones too; none for a term too
    // frequent to have postings.
    MatchPostings Postings(MatchTerm term) const;

    std::size_t MemoryBytes() const;

  private:
    MatchSlots slots_;
    std::vector<std::size_t> offsets_; // slot -> the bytes of its postings in postings_, as built
    struct FreePostings {
        void operator()(std::uint8_t* p) const;
    };
    // Each slot's ids as distances, slot after slot: ids close together, as a term's lines mostly
    // are in a large bank, take a byte or two each instead of four.
    std::unique_ptr<std::uint8_t[], FreePostings> postings_;
    std::size_t postingBytes_ = 0;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> added_; // slot -> ids added later
    std::vector<std::uint32_t> frequency_;                                // slot -> lines that hold it now
    std::vector<char> posted_;                                            // slot -> whether it has postings
    // Until the first removal each line's id is its position, and neither list is kept.
    std::vector<std::uint32_t> positionOf_; // id -> position or kRemoved
    std::vector<std::uint32_t> idAt_;       // position -> id
    std::size_t idCount_ = 0;
    std::size_t lineCount_ = 0;
    std::vector<std::uint16_t> lengthOf_; // id -> match characters of its question part
    std::uint64_t totalLength_ = 0;       // over the present lines
    std::size_t builtLines_ = 0;
    std::size_t changes_ = 0; // lines added or removed since the build

    // Reused storage for the slots of one line.
    struct Scratch {
        std::vector<MatchCode> codes;
        std::vector<std::uint32_t> distinct;
    };

    bool IdsArePositions() const { return positionOf_.empty(); }
    void ListIdsAndPositions();

    // The distinct slots of the line's question part into scratch.distinct; returns its length.
    std::uint16_t CollectSlots(std::string_view line, Scratch& scratch) const;
};

} // namespace zhidu
