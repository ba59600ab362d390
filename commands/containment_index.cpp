#include "commands/containment_index.h"

#include "platform/process.h"

#include <algorithm>
#include <cstring>

namespace zhidu {
namespace {

// The text is sampled at character boundaries with 8-byte grams (long enough that a gram of a
// Chinese text seldom occurs elsewhere by chance); in every run of kWindow consecutive grams the
// one with the smallest hash (the leftmost on ties) is indexed. A query with at least kWindow grams
// occurs only where its own grams are the text's grams, so it shares the minimum of any of its
// windows with every place it occurs, and only that one gram's entries need checking. A wider
// window indexes fewer grams and leaves more queries to the watch.
constexpr std::size_t kGram = 8;
constexpr std::size_t kWindow = 6;

std::uint64_t GramHash(const char* at) {
    std::uint64_t gram = 0;
    std::memcpy(&gram, at, kGram);
    const std::uint64_t h = (gram ^ (gram >> 31)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

std::size_t NextCharacter(std::string_view text, std::size_t p) {
    return p + 1 + (static_cast<unsigned char>(text[p]) >> 7);
}

// Of the window of grams [first, first + kWindow), the index of the one with the smallest hash.
template <class Hashes> std::size_t WindowMinimum(const Hashes& hashes, std::size_t first) {
    std::size_t best = first;
    for (std::size_t k = first + 1; k < first + kWindow; ++k) {
        if (hashes[k] < hashes[best]) best = k;
    }
    return best;
}

// The grams of a query looked at for its lookup.
constexpr std::size_t kMostQueryGrams = 4096;

constexpr std::size_t kHeadSlots = std::size_t{1} << 20; // see HeadBit, small enough for the cache

} // namespace

std::size_t ContainmentIndex::HeadBit(const char* at, std::size_t length) {
    std::uint32_t head = 0;
    std::memcpy(&head, at, std::min<std::size_t>(length, 4));
    const std::uint32_t mixed = (head ^ static_cast<std::uint32_t>(length) << 27) * 0x9E3779B1u;
    return mixed >> (32 - 20);
}

ContainmentIndex::ContainmentIndex(std::size_t bytes, std::size_t characters, Progress progress)
    : progress_(std::move(progress)) {
    static_assert(kWindow <= sizeof(Window::offsets) / sizeof(Window::offsets[0]));
    // A window's minimum moves on about once per (kWindow + 1) / 2 grams; the entries reserve a
    // sixth more than that, so that they never grow by a copy (what is reserved and not used is
    // never touched). Two entries per bucket keep the table small; the tags keep the walk short.
    const std::size_t expected = characters * 2 / (kWindow + 1) + 16;
    const std::size_t entries = expected + expected / 6;
    text_.reserve(bytes);
    starts_.reserve(bytes / 64 + 1);
    // The table is filled in pieces with pulses in between: the first touch of tens of megabytes
    // takes a while.
    const std::size_t buckets = std::min<std::size_t>(expected / 2 + 1, std::size_t{1} << 32);
    buckets_.reserve(buckets);
    UseLargePages(buckets_.data(), buckets * sizeof(buckets_[0]));
    while (buckets_.size() < buckets) {
        progress_.Pulse();
        buckets_.insert(buckets_.end(), std::min<std::size_t>(buckets - buckets_.size(), 1 << 9), kNone);
    }
    entries_.reserve(entries);
    entryNext_.reserve(entries);
    UseLargePages(entries_.data(), entries * sizeof(entries_[0]));
    UseLargePages(entryNext_.data(), entries * sizeof(entryNext_[0]));
    UseLargePages(text_.data(), bytes);
}

void ContainmentIndex::Release(const std::function<void()>& between) {
    GbkText().swap(text_);
    between();
    std::vector<std::uint64_t>().swap(entries_);
    between();
    std::vector<std::uint32_t>().swap(entryNext_);
    between();
    std::vector<std::uint64_t>().swap(buckets_);
    between();
    std::vector<std::uint64_t>().swap(starts_);
    for (auto it = watched_.begin(); it != watched_.end(); between())
        it = watched_.erase(it);
    std::vector<std::string>().swap(watchedBytes_);
}

bool ContainmentIndex::Samples(std::string_view query) {
    std::size_t grams = 0;
    for (std::size_t p = 0; p + kGram <= query.size() && grams < kWindow; p = NextCharacter(query, p))
        ++grams;
    return grams == kWindow;
}

bool ContainmentIndex::Watch(std::string_view query) {
    if (watched_.contains(query)) return false;
    query = KeepWatched(query);
    watched_.emplace(query, false);
    static_assert(2 * kWindow + kGram <= 32, "a short query's length fits a bit mask");
    watchedLengths_.resize(1 << 16, 0);
    watchedHeads_.resize(kHeadSlots, 0);
    std::uint8_t& unseen = watchedHeads_[HeadBit(query.data(), query.size())];
    unseen = static_cast<std::uint8_t>(std::min(unseen + 1, 0xFF)); // once saturated, never counted down
    const auto first = static_cast<unsigned char>(query[0]);
    const std::uint32_t bit = std::uint32_t{1} << query.size();
    if (query.size() == 1) {
        for (std::size_t second = 0; second < 256; ++second)
            watchedLengths_[first | second << 8] |= bit;
    } else {
        watchedLengths_[first | static_cast<std::size_t>(static_cast<unsigned char>(query[1])) << 8] |= bit;
    }
    longestWatched_ = std::max(longestWatched_, query.size());
    return true;
}

std::string_view ContainmentIndex::KeepWatched(std::string_view query) {
    constexpr std::size_t kBlock = 64 * 1024;
    if (watchedBytes_.empty() || watchedBytes_.back().capacity() - watchedBytes_.back().size() < query.size())
        watchedBytes_.emplace_back().reserve(std::max(kBlock, query.size()));
    std::string& block = watchedBytes_.back();
    block.append(query);
    return std::string_view(block).substr(block.size() - query.size());
}

void ContainmentIndex::Append(std::string_view line) {
    const std::size_t from = text_.size();
    AppendLine(text_, line);
    MarkStarts(from);
    IndexNewGrams();
    NoteWatched(from);
}

// `from` starts a character: the text before it ends in LF, which a CR before it never pairs with.
void ContainmentIndex::MarkStarts(std::size_t from) {
    starts_.resize((text_.size() + 63) / 64, 0);
    for (std::size_t p = from; p < text_.size(); p = NextCharacter(text_, p))
        starts_[p / 64] |= std::uint64_t{1} << (p % 64);
}

// The buckets of a line's samples are fetched together, so that their cache misses overlap.
void ContainmentIndex::IndexNewGrams() {
    sampled_.clear();
    std::size_t p = nextGram_;
    for (; p + kGram <= text_.size(); p = NextCharacter(text_, p))
        SampleGram(p, GramHash(text_.data() + p));
    nextGram_ = p;
    for (const auto& [offset, hash] : sampled_)
        __builtin_prefetch(&buckets_[Bucket(hash)], 1);
    for (const auto& [offset, hash] : sampled_)
        Insert(offset, hash);
}

void ContainmentIndex::SampleGram(std::uint64_t offset, std::uint64_t hash) {
    Window& w = window_;
    if (w.count == kWindow) {
        std::copy(w.offsets + 1, w.offsets + kWindow, w.offsets);
        std::copy(w.hashes + 1, w.hashes + kWindow, w.hashes);
        --w.count;
    }
    w.offsets[w.count] = offset;
    w.hashes[w.count] = hash;
    if (++w.count < kWindow) return;
    const std::size_t m = WindowMinimum(w.hashes, 0);
    if (w.offsets[m] == w.lastIndexed) return;
    w.lastIndexed = w.offsets[m];
    sampled_.emplace_back(w.offsets[m], w.hashes[m]);
}

// Offsets up to 2^40 fit below the tag.
void ContainmentIndex::Insert(std::uint64_t offset, std::uint64_t hash) {
    std::uint64_t& bucket = buckets_[Bucket(hash)];
    entries_.push_back(std::uint64_t{Tag(hash)} << 40 | offset);
    entryNext_.push_back(static_cast<std::uint32_t>(bucket));
    const std::uint64_t count = std::min<std::uint64_t>((bucket >> 32) + 1, 0xFF);
    bucket = count << 32 | static_cast<std::uint32_t>(entries_.size() - 1);
}

// Every watched query that now occurs ends after `from`, and starts at most its length before.
void ContainmentIndex::NoteWatched(std::size_t from) {
    if (!watching_ || watched_.empty()) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.c_str()); // one past the end reads NUL
    for (std::size_t p = from >= longestWatched_ ? from - longestWatched_ + 1 : 0; p < text_.size(); ++p) {
        std::uint32_t lengths = watchedLengths_[bytes[p] | static_cast<std::size_t>(bytes[p + 1]) << 8];
        if (lengths == 0 || !IsStart(p)) continue;
        for (; lengths != 0; lengths &= lengths - 1) {
            const auto length = static_cast<std::size_t>(__builtin_ctz(lengths));
            if (p + length <= from) continue;
            if (p + length > text_.size()) break;
            std::uint8_t& unseen = watchedHeads_[HeadBit(text_.data() + p, length)];
            if (unseen == 0) continue;
            const auto it = watched_.find(std::string_view(text_).substr(p, length));
            if (it == watched_.end() || it->second) continue;
            it->second = true;
            if (unseen != 0xFF) --unseen;
        }
    }
}

bool ContainmentIndex::Contains(std::string_view query) const {
    if (query.empty()) return !text_.empty();
    if (Samples(query)) return ContainsSampled(query);
    const auto it = watched_.find(query);
    if (it != watched_.end()) return it->second;
    return FindText(text_, query) != -1; // not watched: a scan, correct but slow
}

bool ContainmentIndex::ContainsSampled(std::string_view query) const {
    Grams& grams = scratch_;
    grams.offsets.clear();
    grams.hashes.clear();
    // Any window's minimum finds every place the query occurs, so the windows of its first grams
    // are enough: a long query costs no more memory than a short one.
    for (std::size_t p = 0; p + kGram <= query.size() && grams.hashes.size() < kMostQueryGrams;
         p = NextCharacter(query, p)) {
        grams.offsets.push_back(static_cast<std::uint32_t>(p));
        grams.hashes.push_back(GramHash(query.data() + p));
    }
    // Of all the query's window minima, follow the one whose bucket is the shortest; the buckets
    // are fetched together first.
    std::vector<std::uint32_t>& minima = grams.minima;
    minima.clear();
    for (std::size_t first = 0; first + kWindow <= grams.hashes.size(); ++first) {
        const auto m = static_cast<std::uint32_t>(WindowMinimum(grams.hashes, first));
        if (!minima.empty() && minima.back() == m) continue;
        minima.push_back(m);
        __builtin_prefetch(&buckets_[Bucket(grams.hashes[m])]);
    }
    std::uint32_t best = minima[0];
    for (const std::uint32_t m : minima) {
        if (buckets_[Bucket(grams.hashes[m])] >> 32 < buckets_[Bucket(grams.hashes[best])] >> 32) best = m;
    }
    const std::uint64_t offset = grams.offsets[best];
    const std::uint32_t tag = Tag(grams.hashes[best]);
    for (auto e = static_cast<std::uint32_t>(buckets_[Bucket(grams.hashes[best])]); e != kNone;
         e = entryNext_[e]) {
        progress_.Pulse();
        if (entries_[e] >> 40 != tag) continue;
        const std::uint64_t at = entries_[e] & ((std::uint64_t{1} << 40) - 1);
        if (at < offset || at - offset + query.size() > text_.size()) continue;
        const std::size_t start = at - offset;
        if (std::memcmp(text_.data() + start, query.data(), query.size()) == 0 && IsStart(start)) return true;
    }
    return false;
}

} // namespace zhidu
