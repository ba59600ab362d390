// A growing text of lines, each followed by CR LF, that answers whether a query occurs in it at a
// character boundary (FindText's containment) in time that depends on the query, not on the text.
// A query may hold CR and LF bytes and so span line ends: the index samples the text as one whole.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zhidu {

class ContainmentIndex {
  public:
    // `bytes` and `characters` (of all lines that may be appended, line ends included) size the
    // tables up front, so that they never grow in one long step; more fits either way. Long
    // lookups pulse `progress`.
    ContainmentIndex(std::size_t bytes, std::size_t characters, Progress progress = {});
    ContainmentIndex(const ContainmentIndex&) = delete;
    ContainmentIndex& operator=(const ContainmentIndex&) = delete;

    // Whether `query` is long enough for the sampled index; a shorter one must be watched.
    static bool Samples(std::string_view query);
    // Watches a query too short to be sampled: from now on, each Append notes whether it occurs.
    // True when it was not watched yet. The index keeps a copy of the query.
    bool Watch(std::string_view query);
    // Ends the watching (its cost) once no watched query is asked for the first time any more;
    // what was noted stays.
    void StopWatching() { watching_ = false; }

    // Appends `line` and CR LF.
    void Append(std::string_view line);
    // FindText(Text(), query) != -1, for a sampled query or a watched one.
    bool Contains(std::string_view query) const;
    std::string_view Text() const { return text_; }
    // Frees the tables one by one (hundreds of megabytes for a large bank take a while to free),
    // calling `between` after each piece. The index cannot be used afterwards.
    void Release(const std::function<void()>& between);

  private:
    // The grams of a query: the offset and hash of each, and the distinct window minima.
    struct Grams {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint32_t> minima;
    };
    // The last grams of the text, as many as a window holds, for sampling it as it grows.
    struct Window {
        std::uint64_t offsets[8];
        std::uint64_t hashes[8];
        std::size_t count = 0;
        std::uint64_t lastIndexed = ~std::uint64_t{0};
    };

    void MarkStarts(std::size_t from);
    void IndexNewGrams();
    void SampleGram(std::uint64_t offset, std::uint64_t hash);
    void Insert(std::uint64_t offset, std::uint64_t hash);
    void NoteWatched(std::size_t from);
    std::string_view KeepWatched(std::string_view query);
    static std::size_t HeadBit(const char* at, std::size_t length);
    bool IsStart(std::size_t p) const { return (starts_[p / 64] >> (p % 64)) & 1; }
    bool ContainsSampled(std::string_view query) const;
    // The low half of the hash scaled to the table, which need not be a power of two; the tag
    // comes from the high half.
    std::size_t Bucket(std::uint64_t hash) const { return ((hash & 0xFFFFFFFF) * buckets_.size()) >> 32; }
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 40); }

    GbkText text_;
    std::vector<std::uint64_t> starts_; // a bit per byte of text_: a character starts there
    std::size_t nextGram_ = 0;          // the first character start whose gram is not sampled yet
    Window window_;
    // Chained buckets of sampled grams. A bucket holds its first entry and, above it, a saturating
    // count of its entries for picking the shortest, so both come with one cache miss. An entry
    // holds its gram's offset into text_ and, above it, a tag of the gram's hash, so that entries
    // of other grams are passed over without reading the text; and the next entry.
    std::vector<std::uint64_t> buckets_;
    std::vector<std::uint64_t> entries_;
    std::vector<std::uint32_t> entryNext_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sampled_; // of the line appended: offset, hash
    // Watched queries and whether each occurs yet; by a place's first two bytes, a bit for each
    // length of a watched query that starts with them, so that most places need no lookup.
    std::unordered_map<std::string_view, bool> watched_;
    // The watched queries' bytes, in blocks that never move.
    std::vector<std::string> watchedBytes_;
    // And per hash of a watched query's length and first four bytes, how many such queries have
    // not occurred yet, which passes few places to the lookup.
    std::vector<std::uint32_t> watchedLengths_;
    std::vector<std::uint8_t> watchedHeads_;
    std::size_t longestWatched_ = 0;
    bool watching_ = true;
    mutable Grams scratch_;
    Progress progress_;

    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
};

} // namespace zhidu
