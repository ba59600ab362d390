// An index over a growing set of texts that answers whether a query occurs in one of them at a
// character boundary (FindText's containment), in time that depends on the query, not on the set.
// The index refers to the texts added, which must stay where they are, unchanged, while it lives.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zhidu {

class ContainmentIndex {
public:
    // `expectedTexts` sizes the tables up front; they grow as needed either way. Growing and
    // freeing a large index pulse `progress`.
    explicit ContainmentIndex(std::size_t expectedTexts = 0, Progress progress = {});
    ~ContainmentIndex();
    ContainmentIndex(const ContainmentIndex&) = delete;
    ContainmentIndex& operator=(const ContainmentIndex&) = delete;

    // Whether some added text contains `query` (FindText(text, query) != -1). A query too short to
    // be sampled (see Samples) is looked for in every text.
    bool Contains(std::string_view query) const;
    // Whether `query` is long enough for the index to find it without looking at every text.
    static bool Samples(std::string_view query);
    void Add(std::string_view text);
    // Adds `text` unless some added text contains it; true when it was added.
    bool AddIfNotContained(std::string_view text);

private:
    struct Entry {
        std::uint32_t text;   // index into texts_
        std::uint32_t offset; // byte offset of the sampled gram in that text
        std::uint32_t next;   // next entry in the same bucket, or kNone
    };
    // The grams of one text: their offsets and hashes, and the index of each window's minimum.
    struct Grams {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint32_t> minima;
    };

    void Sample(std::string_view text, Grams& grams) const;
    bool Contains(std::string_view query, const Grams& grams) const;
    void Add(std::string_view text, const Grams& grams);
    bool ContainsByScan(std::string_view query) const;
    bool MatchesAt(std::uint32_t text, std::int64_t start, std::string_view query) const;
    std::size_t Bucket(std::uint64_t hash) const { return hash & (heads_.size() - 1); }
    void Grow();

    std::vector<std::string_view> texts_;
    std::unordered_set<std::string_view> whole_;
    std::vector<std::uint32_t> heads_;
    std::vector<std::uint16_t> counts_; // entries per bucket, saturating
    std::vector<Entry> entries_;
    mutable Grams scratch_;
    Progress progress_;

    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
};

} // namespace zhidu
