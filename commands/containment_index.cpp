#include "commands/containment_index.h"

#include <algorithm>
#include <cstring>

namespace zhidu {
namespace {

// Texts are sampled at character boundaries with 4-byte grams; in every run of kWindow
// consecutive grams the one with the smallest hash (the leftmost on ties) is indexed. A query
// with at least kWindow grams therefore shares the minimum of any of its windows with every text
// it occurs in, and only that one gram's entries need checking.
constexpr std::size_t kGram = 4;
constexpr std::size_t kWindow = 4;

std::uint64_t GramHash(const char* at) {
    std::uint32_t gram = 0;
    std::memcpy(&gram, at, kGram);
    const std::uint64_t h = gram * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

bool IsBoundary(std::string_view text, std::size_t offset) {
    std::size_t p = 0;
    while (p < offset) p += 1 + (static_cast<unsigned char>(text[p]) >> 7);
    return p == offset;
}

std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t p = 1u << 12;
    while (p < n) p *= 2;
    return p;
}

} // namespace

ContainmentIndex::ContainmentIndex(std::size_t expectedTexts, Progress progress)
    : heads_(PowerOfTwoAtLeast(expectedTexts * 8), kNone), counts_(heads_.size(), 0), progress_(std::move(progress)) {
    whole_.reserve(expectedTexts);
    texts_.reserve(expectedTexts);
    entries_.reserve(expectedTexts * 8);
}

// A million entries of the set of whole texts take a while to free; they go one by one, with
// pulses in between.
ContainmentIndex::~ContainmentIndex() {
    for (auto it = whole_.begin(); it != whole_.end(); progress_.Pulse()) it = whole_.erase(it);
}

bool ContainmentIndex::Samples(std::string_view query) {
    std::size_t grams = 0;
    for (std::size_t p = 0; p + kGram <= query.size() && grams < kWindow; p += 1 + (static_cast<unsigned char>(query[p]) >> 7))
        ++grams;
    return grams == kWindow;
}

void ContainmentIndex::Sample(std::string_view text, Grams& grams) const {
    grams.offsets.clear();
    grams.hashes.clear();
    grams.minima.clear();
    for (std::size_t p = 0; p + kGram <= text.size(); p += 1 + (static_cast<unsigned char>(text[p]) >> 7)) {
        grams.offsets.push_back(static_cast<std::uint32_t>(p));
        grams.hashes.push_back(GramHash(text.data() + p));
    }
    for (std::size_t first = 0; first + kWindow <= grams.hashes.size(); ++first) {
        const auto begin = grams.hashes.begin() + static_cast<std::ptrdiff_t>(first);
        grams.minima.push_back(static_cast<std::uint32_t>(std::min_element(begin, begin + kWindow) - grams.hashes.begin()));
    }
}

void ContainmentIndex::Grow() {
    heads_.assign(heads_.size() * 2, kNone);
    counts_.assign(heads_.size(), 0);
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
        progress_.Pulse();
        Entry& entry = entries_[e];
        const std::size_t b = Bucket(GramHash(texts_[entry.text].data() + entry.offset));
        entry.next = heads_[b];
        heads_[b] = e;
        counts_[b] = static_cast<std::uint16_t>(std::min<int>(counts_[b] + 1, 0xFFFF));
    }
}

void ContainmentIndex::Add(std::string_view text) {
    Sample(text, scratch_);
    Add(text, scratch_);
}

void ContainmentIndex::Add(std::string_view text, const Grams& grams) {
    texts_.emplace_back(text);
    whole_.insert(texts_.back());
    const auto id = static_cast<std::uint32_t>(texts_.size() - 1);
    std::uint32_t lastIndexed = kNone;
    for (std::uint32_t m : grams.minima) {
        if (m == lastIndexed) continue;
        lastIndexed = m;
        if (entries_.size() >= heads_.size()) Grow();
        const std::size_t b = Bucket(grams.hashes[m]);
        entries_.push_back({id, grams.offsets[m], heads_[b]});
        heads_[b] = static_cast<std::uint32_t>(entries_.size() - 1);
        counts_[b] = static_cast<std::uint16_t>(std::min<int>(counts_[b] + 1, 0xFFFF));
    }
}

bool ContainmentIndex::AddIfNotContained(std::string_view text) {
    Sample(text, scratch_);
    if (Contains(text, scratch_)) return false;
    Add(text, scratch_);
    return true;
}

bool ContainmentIndex::Contains(std::string_view query) const {
    Sample(query, scratch_);
    return Contains(query, scratch_);
}

bool ContainmentIndex::MatchesAt(std::uint32_t text, std::int64_t start, std::string_view query) const {
    const std::string_view t = texts_[text];
    if (start < 0 || static_cast<std::size_t>(start) + query.size() > t.size()) return false;
    const auto s = static_cast<std::size_t>(start);
    return std::memcmp(t.data() + s, query.data(), query.size()) == 0 && IsBoundary(t, s);
}

// A scan of a large index takes long for one query; it pulses the progress as it goes.
bool ContainmentIndex::ContainsByScan(std::string_view query) const {
    return std::any_of(texts_.begin(), texts_.end(), [this, query](std::string_view t) {
        progress_.Pulse();
        return FindText(t, query) != -1;
    });
}

bool ContainmentIndex::Contains(std::string_view query, const Grams& grams) const {
    if (!query.empty() && whole_.count(query) != 0) return true;
    if (grams.minima.empty()) return ContainsByScan(query);
    // Of all the query's window minima, follow the one whose bucket is the shortest.
    std::uint32_t best = grams.minima[0];
    for (std::uint32_t m : grams.minima) {
        if (counts_[Bucket(grams.hashes[m])] < counts_[Bucket(grams.hashes[best])]) best = m;
    }
    for (std::uint32_t e = heads_[Bucket(grams.hashes[best])]; e != kNone; e = entries_[e].next) {
        progress_.Pulse();
        const Entry& entry = entries_[e];
        if (MatchesAt(entry.text, static_cast<std::int64_t>(entry.offset) - grams.offsets[best], query)) return true;
    }
    return false;
}

} // namespace zhidu
