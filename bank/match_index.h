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
#include <unordered_map>
#include <vector>

namespace zhidu {

// A character (second == 0) or a pair of neighbouring characters.
struct MatchTerm {
    MatchCode first = 0;
    MatchCode second = 0;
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

    std::size_t LineCount() const { return idAt_.size(); }
    double AverageLength() const;
    // Ids run from 0 to IdCount() - 1; removed lines' ids stay in that range.
    std::size_t IdCount() const { return positionOf_.size(); }
    // The line's current 0-based position in the bank, or kRemoved.
    std::uint32_t PositionOf(std::uint32_t id) const { return positionOf_[id]; }
    // The number of match characters of the line's question part.
    std::uint32_t LengthOf(std::uint32_t id) const { return lengthOf_[id]; }
    // How many lines hold the term (pairs that share a hash bucket are counted together).
    std::uint32_t DocumentFrequency(MatchTerm term) const { return frequency_[SlotOf(term)]; }

    // Whether the term's lines are listed; a term held by too many lines is not (see below).
    bool HasPostings(MatchTerm term) const { return posted_[SlotOf(term)] != 0; }

    // Calls visit(id) for every id whose line held the term when it was indexed, removed ones too;
    // nothing for a term too frequent to have postings.
    template <typename Visit> void ForEachPosting(MatchTerm term, Visit visit) const {
        const std::size_t slot = SlotOf(term);
        for (std::size_t p = offsets_[slot]; p < offsets_[slot + 1]; ++p)
            visit(postings_[p]);
        if (const auto added = added_.find(static_cast<std::uint32_t>(slot)); added != added_.end()) {
            for (const std::uint32_t id : added->second)
                visit(id);
        }
    }

    std::size_t MemoryBytes() const;

  private:
    // ASCII letters and digits (below 0x80), then the double-byte characters (0x8000 and up).
    static constexpr std::size_t kCharacterSlots = 0x80 + 0x8000;
    // A term that more than this many lines (or a 64th of the lines) hold when the index is built
    // gets no postings: it would weigh little in a query and cost the most to visit, as the
    // characters of 下一句是什么 would. It still counts in the weights.
    static constexpr std::size_t kLeastPostingCap = 1000;

    std::size_t pairBuckets_;            // a power of two
    std::vector<std::uint32_t> offsets_; // slot -> its postings in postings_, as built
    struct FreePostings {
        void operator()(std::uint32_t* p) const;
    };
    std::unique_ptr<std::uint32_t[], FreePostings> postings_; // ids, slot after slot
    std::size_t postingCount_ = 0;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> added_; // slot -> ids added later
    std::vector<std::uint32_t> frequency_;                                // slot -> lines that hold it now
    std::vector<char> posted_;                                            // slot -> whether it has postings
    std::vector<std::uint32_t> positionOf_;                               // id -> position or kRemoved
    std::vector<std::uint32_t> idAt_;                                     // position -> id
    std::vector<std::uint16_t> lengthOf_; // id -> match characters of its question part
    std::uint64_t totalLength_ = 0;       // over the present lines
    std::size_t builtLines_ = 0;
    std::size_t changes_ = 0; // lines added or removed since the build

    // Reused storage for the slots of one line.
    struct Scratch {
        std::vector<MatchCode> codes;
        std::vector<std::uint32_t> distinct;
    };

    std::size_t SlotOf(MatchTerm term) const;
    // The distinct slots of the line's question part into scratch.distinct; returns its length.
    std::uint16_t CollectSlots(std::string_view line, Scratch& scratch) const;
    // Calls visit(slot) for every character and neighbouring pair of `codes`, repeats included.
    template <typename Visit> void ForEachSlot(const std::vector<MatchCode>& codes, Visit visit) const;
    static std::uint16_t ClampedLength(const std::vector<MatchCode>& codes) {
        return static_cast<std::uint16_t>(std::min<std::size_t>(codes.size(), UINT16_MAX));
    }
};

} // namespace zhidu
