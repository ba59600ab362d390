#include "search/bank_parts.h"

#include "text/byte_search.h"
#include "text/entry_format.h"
#include "text/work_parts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string.h>
#include <thread>
#include <vector>

namespace zhidu {
namespace {

using Byte = unsigned char;

// The start of the line after the last line end whose LF lies in text[from, to); 0 when none does.
// Only those bytes are searched, so a long line read in pieces is not searched again and again. A
// CR LF counts only where the line split takes it as a line end.
std::size_t LastLineStart(std::string_view text, std::size_t from, std::size_t to) {
    for (std::size_t p = to; p > from;) {
        const void* lf = memrchr(text.data() + from, '\n', p - from);
        if (lf == nullptr) return 0;
        const auto n = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
        if (n >= 1 && text[n - 1] == '\r' && StartsCharacter(text, n - 1)) return n + 1;
        p = n;
    }
    return 0;
}

// The start of the line holding position `at`.
std::size_t LineStart(std::string_view text, std::size_t at) {
    return LastLineStart(text, 0, at);
}

// The end of the line holding position `from`: the position of its CR LF, or the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t from) {
    for (std::size_t p = from;;) {
        const std::size_t cr = text.find("\r\n", p);
        if (cr == std::string_view::npos) return text.size();
        if (StartsCharacter(text, cr)) return cr;
        p = cr + 1;
    }
}

// The hits of a run of whole lines, their standard forms copied while the lines are fresh in the
// cache: reading them back later from all over a large file costs more. Each copy follows the last
// in blocks that are filled once and never moved, its length in front of it: new memory is slow
// to touch, so nothing else is kept.
class PartHits {
  public:
    void Add(std::string_view hit) {
        const auto length = static_cast<std::uint32_t>(hit.size());
        const std::size_t need = sizeof length + hit.size();
        if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < need) {
            blocks_.emplace_back().reserve(std::max(kBlockSize, need));
        }
        blocks_.back().append(reinterpret_cast<const char*>(&length), sizeof length).append(hit);
        bytes_ += need;
    }

    std::size_t Bytes() const { return bytes_; }
    void Clear() {
        blocks_.clear();
        bytes_ = 0;
    }

    void Emit(const HitSink& sink) const {
        for (const std::string& block : blocks_) {
            for (std::size_t at = 0; at < block.size();) {
                std::uint32_t length = 0;
                std::memcpy(&length, block.data() + at, sizeof length);
                sink(std::string_view(block).substr(at + sizeof length, length));
                at += sizeof length + length;
            }
        }
    }

  private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    std::vector<std::string> blocks_;
    std::size_t bytes_ = 0;
};

// The hits of the second part while the first part runs, kept up to a bound: past it, the second
// part waits for the first to end, hands over what it kept, and hands its later hits straight to
// the sink, so that a search that lists most of a large bank holds a bounded share of it.
class SecondPartHits {
  public:
    explicit SecondPartHits(const HitSink& sink) : sink_(sink) {}

    void Add(std::string_view hit) {
        if (direct_) {
            if (textGoesOn_) sink_(hit);
            return;
        }
        kept_.Add(hit);
        if (kept_.Bytes() >= kMostKept) HandOver();
    }
    // Said by the first part when it ends, however it ends.
    void FirstEnded(bool textGoesOn) {
        const std::lock_guard lock(mutex_);
        firstEnded_ = true;
        textGoesOn_ = textGoesOn;
        ended_.notify_all();
    }
    // Once both parts ended: what is still kept.
    void Finish() {
        if (!direct_ && textGoesOn_) kept_.Emit(sink_);
    }

  private:
    static constexpr std::size_t kMostKept = std::size_t{16} << 20;

    void HandOver() {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return firstEnded_; });
        direct_ = true;
        if (textGoesOn_) kept_.Emit(sink_);
        kept_.Clear();
    }

    const HitSink& sink_;
    PartHits kept_;
    bool direct_ = false;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool firstEnded_ = false;
    bool textGoesOn_ = false;
};

// A line start at or after `from`, found from a window of the file alone; 0 when the window
// cannot tell (no line end in it whose place among the characters it settles).
std::size_t LineStartNear(const ReadAt& read, std::size_t size, std::size_t from) {
    std::string window(std::min<std::size_t>(16 * 1024, size - from), '\0');
    if (read(from, window.data(), window.size()) != window.size()) return 0;
    for (std::size_t cr = window.find("\r\n"); cr != std::string::npos; cr = window.find("\r\n", cr + 1)) {
        // A byte below 0x80 in the window ends a character: count the characters from there.
        std::size_t runStart = cr;
        while (runStart > 0 && IsLeadByte(static_cast<Byte>(window[runStart - 1])))
            --runStart;
        if (runStart > 0 && (cr - runStart) % 2 == 0) return from + cr + 2;
    }
    return 0;
}

// How the search of one part of a file ended.
enum class PartEnd { kWhole, kAtEndMark, kReadError };

// Searches bytes [begin, end) of a file, from a line start, in pieces of whole lines read into one
// buffer, each searched while it is in the cache. The text ends at a NUL or 0x1A byte, as reading
// the file whole would end it, wherever it falls: nothing after it is read or held, and `endMarkAt`
// tells where it stood. Stops early when `stop` is set. Every byte is scanned about once, however
// long its line.
PartEnd SearchFilePart(const ReadAt& read, std::size_t begin, std::size_t end, const LinesSearch& searchLines,
                       const HitSink& emit, const std::atomic<bool>& stop, std::size_t& endMarkAt) {
    constexpr std::size_t kPiece = 64 * 1024;
    std::string buffer(kPiece, '\0');
    std::size_t kept = 0; // the start of an unfinished line, carried to the front of the buffer
    TextEndFinder textEnd;
    for (std::size_t offset = begin; offset < end && !stop;) {
        const std::size_t want = std::min(kPiece, end - offset);
        if (buffer.size() < kept + want) buffer.resize(2 * (kept + want)); // a line longer than a piece
        if (read(offset, buffer.data() + kept, want) != want) return PartEnd::kReadError;
        const std::size_t bufferAt = offset - kept;
        offset += want;
        const std::string_view bytes(buffer.data(), kept + want);
        if (const std::optional<TextEnd> ended = textEnd.Feed(bytes)) {
            searchLines(bytes.substr(0, ended->length), emit);
            endMarkAt = bufferAt + ended->stop;
            return PartEnd::kAtEndMark;
        }
        const std::size_t linesEnd =
            offset == end ? bytes.size() : LastLineStart(bytes, kept > 0 ? kept - 1 : 0, bytes.size());
        if (linesEnd == 0) {
            kept = bytes.size();
            continue;
        }
        searchLines(bytes.substr(0, linesEnd), emit);
        kept = bytes.size() - linesEnd;
        std::memmove(buffer.data(), buffer.data() + linesEnd, kept);
        textEnd.Dropped(linesEnd);
    }
    return PartEnd::kWhole;
}

// A bank text in memory is searched in two halves from this size on; below it the whole search
// takes about a millisecond, less than a second thread saves.
constexpr std::size_t kTextSplitBytes = std::size_t{1} << 20;
// A bank file is searched in two halves from this larger size on: each half first reads a window
// of its own, and the second half's hits are copied before they are handed over.
constexpr std::size_t kFileSplitBytes = std::size_t{4} << 20;

// Searches [0, middle) and [middle, size) at once: the first part's hits go straight to `sink`, the
// second's are kept (up to a bound, see SecondPartHits) and handed over after them when the first
// part says the text goes on
// (`searchPart(begin, end, emit)` returns whether it does). Without a middle the whole range is one
// part. When no thread can start for the second part, it runs after the first on this thread and
// hands its hits over at once. A failure of either part (out of memory) reaches the caller once
// both have stopped.
template <class SearchPart>
void SearchInTwoParts(std::size_t size, std::size_t middle, const HitSink& sink, SearchPart searchPart) {
    if (middle == 0) {
        searchPart(0, size, sink);
        return;
    }
    SecondPartHits second(sink);
    bool textGoesOn = false;
    const std::thread::id caller = std::this_thread::get_id();
    RunInParts(2, [&](std::size_t part) {
        if (part == 0) {
            // A first part that fails (out of memory) ends too: the second then keeps nothing more.
            struct Ended {
                SecondPartHits& second;
                bool& textGoesOn;
                ~Ended() { second.FirstEnded(textGoesOn); }
            } ended{second, textGoesOn};
            textGoesOn = searchPart(0, middle, sink);
        } else if (std::this_thread::get_id() != caller) {
            searchPart(middle, size, [&second](std::string_view hit) { second.Add(hit); });
        } else if (textGoesOn) {
            searchPart(middle, size, sink);
        }
    });
    second.Finish();
}

} // namespace

bool IsUnchangedChinese(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const auto lead = static_cast<Byte>(s[i]);
        if (!IsLeadByte(lead) || IsChangedRow(lead) || i + 1 == s.size()) return false;
        if (static_cast<Byte>(s[i + 1]) < 0x40) return false;
    }
    return true;
}

// The lines go in blocks of about 256 KB, each checked and then searched while it is in the
// cache: a block without a space or an equals sign by substring search over its raw text, any
// other by `lineByLine`.
void SearchChineseLines(std::string_view text, std::string_view s, const LinesSearch& lineByLine,
                        const HitSink& emit) {
    constexpr std::size_t kBlock = 256 * 1024;
    GbkText standard;
    for (std::size_t blockStart = 0; blockStart < text.size();) {
        const std::size_t next = blockStart + kBlock < text.size() ? LineStart(text, blockStart + kBlock) : 0;
        const std::size_t blockEnd = next > blockStart ? next : text.size();
        const std::string_view block = text.substr(blockStart, blockEnd - blockStart);
        blockStart = blockEnd;
        if (HoldsSpaceOrEquals(block)) {
            lineByLine(block, emit);
            continue;
        }
        for (std::size_t from = 0; from < block.size();) {
            const std::size_t at = FindBytes(block, s, from);
            if (at == std::string_view::npos) break;
            const std::size_t start = LineStart(block, at);
            const std::size_t end = LineEnd(block, at);
            from = end + 2;
            AssignStandardForm(standard, block.substr(start, end - start));
            if (FindText(standard, s) != -1) emit(standard);
        }
    }
}

void SearchTextInParts(std::string_view mainText, const LinesSearch& searchLines, const HitSink& sink) {
    const bool split = PartsFor(mainText.size(), kTextSplitBytes, 2) > 1;
    const std::size_t middle = split ? LineStart(mainText, mainText.size() / 2) : 0;
    SearchInTwoParts(mainText.size(), middle, sink,
                     [&](std::size_t begin, std::size_t end, const HitSink& emit) {
                         searchLines(mainText.substr(begin, end - begin), emit);
                         return true;
                     });
}

FileSearch SearchFileInParts(std::size_t size, const ReadAt& read, const LinesSearch& searchLines,
                             const HitSink& sink, std::optional<std::size_t>* endMarkAt) {
    const std::size_t middle =
        PartsFor(size, kFileSplitBytes, 2) > 1 ? LineStartNear(read, size, size / 2) : 0;
    const std::atomic<bool> never = false;
    std::atomic<bool> textEnded = false; // in the first part: the second part has nothing to add
    bool firstFailed = false;
    bool secondFailed = false;
    std::size_t firstMark = 0;
    std::size_t secondMark = 0;
    bool secondEnded = false;
    SearchInTwoParts(size, middle, sink, [&](std::size_t begin, std::size_t end, const HitSink& emit) {
        const bool first = begin == 0;
        const PartEnd ended = SearchFilePart(read, begin, end, searchLines, emit, first ? never : textEnded,
                                             first ? firstMark : secondMark);
        if (first && ended == PartEnd::kAtEndMark) textEnded = true;
        if (!first && ended == PartEnd::kAtEndMark) secondEnded = true;
        if (ended == PartEnd::kReadError) (first ? firstFailed : secondFailed) = true;
        return ended == PartEnd::kWhole;
    });
    if (endMarkAt != nullptr && (textEnded || secondEnded)) *endMarkAt = textEnded ? firstMark : secondMark;
    return firstFailed || (secondFailed && !textEnded) ? FileSearch::kReadError : FileSearch::kSearched;
}

FileSearch ReadFileLines(std::size_t size, const ReadAt& read,
                         const std::function<void(std::string_view)>& visit,
                         std::optional<std::size_t>* endMarkAt) {
    const std::atomic<bool> never = false;
    std::size_t mark = 0;
    const PartEnd ended = SearchFilePart(
        read, 0, size, [&visit](std::string_view lines, const HitSink&) { visit(lines); },
        [](std::string_view) {}, never, mark);
    if (endMarkAt != nullptr && ended == PartEnd::kAtEndMark) *endMarkAt = mark;
    return ended == PartEnd::kReadError ? FileSearch::kReadError : FileSearch::kSearched;
}

LineBreak FileLineBreak(std::size_t size, const ReadAt& read) {
    constexpr std::size_t kPiece = 64 * 1024;
    LineBreakScan lineBreak;
    TextEndFinder textEnd;
    // The last byte of the previous piece stays in front: it may be a lead byte whose trail follows.
    std::string buffer;
    for (std::size_t offset = 0; offset < size && !lineBreak.Settled();) {
        const std::size_t kept = buffer.size();
        const std::size_t want = std::min(kPiece, size - offset);
        buffer.resize(kept + want);
        if (read(offset, buffer.data() + kept, want) != want) return LineBreak::CrLf;
        offset += want;
        const std::optional<TextEnd> ended = textEnd.Feed(buffer);
        const std::size_t textLength = ended ? std::max(ended->length, kept) : buffer.size();
        lineBreak.Feed(std::string_view(buffer).substr(kept, textLength - kept));
        if (ended) break;
        textEnd.Dropped(buffer.size() - 1);
        buffer.erase(0, buffer.size() - 1);
    }
    return lineBreak.Result();
}

} // namespace zhidu
