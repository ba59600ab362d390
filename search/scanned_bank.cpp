#include "search/scanned_bank.h"

#include "text/entry_format.h"
#include "text/huge_pages.h"
#include "text/match_text.h"

#include <algorithm>
#include <stdexcept>

namespace zhidu {

namespace {

// Reads the bytes of a text in memory.
ReadAt ReadFrom(std::string_view text) {
    return [text](std::size_t offset, char* into, std::size_t count) {
        const std::string_view bytes = text.substr(std::min(offset, text.size()), count);
        std::copy(bytes.begin(), bytes.end(), into);
        return bytes.size();
    };
}

std::uint32_t LineHash(std::string_view line) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(line));
}

} // namespace

ScannedBank::ScannedBank(std::string_view text, ScannedLines form)
    : ScannedBank([text](const LinesVisit& visit) { visit(text); }, ReadFrom(text), text.size(), form) {}

// The slots depend on the number of lines, known once the lines are read.
ScannedBank::ScannedBank(const std::function<void(const LinesVisit&)>& readLines, ReadAt read,
                         std::size_t size, ScannedLines form)
    : read_(std::move(read)), form_(form), slots_((ReadLines(readLines, size), LineCount())),
      postingCap_(MatchSlots::PostingCap(LineCount())) {
    CountTerms();
}

// Only the match characters of each line are kept; a main-bank line whose question part is not in
// standard form yet is brought into it in one reused buffer.
void ScannedBank::ReadLines(const std::function<void(const LinesVisit&)>& readLines, std::size_t size) {
    GbkText loaded;
    // Each character takes a byte at least: room enough that the codes never move. Lines of about
    // forty bytes or more fit the room reserved for them.
    lineStarts_.reserve(size / 40 + 2);
    codeStarts_.reserve(size / 40 + 2);
    lineHashes_.reserve(size / 40 + 2);
    codes_.reserve(size);
    AdviseHugePages(lineStarts_.data(), lineStarts_.capacity() * sizeof(std::size_t));
    AdviseHugePages(codeStarts_.data(), codeStarts_.capacity() * sizeof(std::size_t));
    AdviseHugePages(codes_.data(), codes_.capacity() * sizeof(MatchCode));
    codeStarts_.push_back(0);
    std::size_t runStart = 0; // where the run being read starts in the text
    std::size_t end = 0;
    readLines([&](std::string_view lines) {
        ForEachLineView(lines, [&](std::string_view line) {
            lineStarts_.push_back(runStart + static_cast<std::size_t>(line.data() - lines.data()));
            end = lineStarts_.back() + line.size() + 2;
            lineHashes_.push_back(LineHash(line));
            if (form_ == ScannedLines::AsWritten) {
                AppendQuestionMatchCharacters(codes_, line);
            } else if (!AppendLoadedQuestionMatchCharacters(codes_, line)) {
                AssignLoadedLine(loaded, line);
                AppendQuestionMatchCharacters(codes_, loaded);
            }
            codeStarts_.push_back(codes_.size());
        });
        runStart += lines.size();
    });
    lineStarts_.push_back(end);
}

// Each line counts once per slot its characters and pairs reach.
void ScannedBank::CountTerms() {
    static_assert(MatchSlots::kMostPairBuckets <= 1 << 16, "a pair's bucket is kept in 16 bits");
    pairBuckets_.reserve(codes_.size());
    AdviseHugePages(pairBuckets_.data(), pairBuckets_.capacity() * sizeof(std::uint16_t));
    // The last line that reached each slot beside its count, so that a visit reads one cache line.
    struct Tally {
        std::uint32_t lastLine = UINT32_MAX;
        std::uint32_t lines = 0;
    };
    std::vector<Tally> tallies(slots_.Count());
    const auto count = [&](std::size_t slot, std::uint32_t id) {
        Tally& tally = tallies[slot];
        tally.lines += tally.lastLine != id ? 1 : 0;
        tally.lastLine = id;
    };
    for (std::uint32_t id = 0; id < LineCount(); ++id) {
        const std::span<const MatchCode> codes = CodesOf(id);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            count(slots_.Of({codes[i], 0}), id);
            const bool paired = i + 1 < codes.size(); // the last code starts no pair: bucket 0 stands in
            const std::size_t pair =
                paired ? slots_.Of({codes[i], codes[i + 1]}) : MatchSlots::kCharacterSlots;
            if (paired) count(pair, id);
            pairBuckets_.push_back(static_cast<std::uint16_t>(pair - MatchSlots::kCharacterSlots));
        }
        totalLength_ += LengthOf(id);
    }
    frequency_.resize(tallies.size());
    for (std::size_t slot = 0; slot < tallies.size(); ++slot)
        frequency_[slot] = tallies[slot].lines;
}

// The line as it was scanned, or ScannedTextChanged: bytes that differ from those scored, a text
// cut short or a reader that knows the text changed.
GbkText ScannedBank::LineText(std::size_t position) const {
    const std::size_t start = lineStarts_[position];
    GbkText line(lineStarts_[position + 1] - 2 - start, '\0');
    if (read_(start, line.data(), line.size()) != line.size() || LineHash(line) != lineHashes_[position])
        throw ScannedTextChanged();
    return line;
}

std::span<const MatchCode> ScannedBank::CodesOf(std::uint32_t id) const {
    return std::span(codes_).subspan(codeStarts_[id], codeStarts_[id + 1] - codeStarts_[id]);
}

std::uint32_t ScannedBank::LengthOf(std::uint32_t id) const {
    return MatchSlots::ClampedLength(CodesOf(id));
}

ScannedMatchSource ScannedBank::For(const std::vector<MatchTerm>& terms) const {
    return ScannedMatchSource(*this, terms);
}

// One pass over the kept codes and pair buckets; a line's id goes once into each list it reaches.
ScannedMatchSource::ScannedMatchSource(const ScannedBank& bank, const std::vector<MatchTerm>& terms)
    : bank_(bank) {
    std::vector<std::uint32_t> listOf(bank.slots_.Count(), 0); // slot -> 1 + its list, or 0
    std::vector<std::vector<std::uint32_t>> lists;
    for (const MatchTerm term : terms) {
        const std::size_t slot = bank.slots_.Of(term);
        if (!bank.Posted(slot) || listOf[slot] != 0) continue;
        lists.emplace_back();
        listOf[slot] = static_cast<std::uint32_t>(lists.size());
    }
    if (lists.empty()) return;
    const auto add = [&](std::size_t slot, std::uint32_t id) {
        if (listOf[slot] == 0) return;
        std::vector<std::uint32_t>& ids = lists[listOf[slot] - 1];
        if (ids.empty() || ids.back() != id) ids.push_back(id);
    };
    for (std::uint32_t id = 0; id < bank.LineCount(); ++id) {
        const std::size_t end = bank.codeStarts_[id + 1];
        for (std::size_t p = bank.codeStarts_[id]; p < end; ++p) {
            add(bank.slots_.Of({bank.codes_[p], 0}), id);
            if (p + 1 < end) add(MatchSlots::kCharacterSlots + bank.pairBuckets_[p], id);
        }
    }
    for (std::size_t slot = 0; slot < listOf.size(); ++slot) {
        if (listOf[slot] != 0) postings_[slot] = std::move(lists[listOf[slot] - 1]);
    }
}

double ScannedMatchSource::AverageLength() const {
    const std::size_t lines = bank_.LineCount();
    return lines == 0 ? 0.0 : static_cast<double>(bank_.totalLength_) / static_cast<double>(lines);
}

std::uint32_t ScannedMatchSource::DocumentFrequency(MatchTerm term) const {
    return bank_.frequency_[bank_.slots_.Of(term)];
}

bool ScannedMatchSource::HasPostings(MatchTerm term) const {
    return bank_.Posted(bank_.slots_.Of(term));
}

MatchPostings ScannedMatchSource::Postings(MatchTerm term) const {
    const std::size_t slot = bank_.slots_.Of(term);
    if (!bank_.Posted(slot)) return {};
    const auto ids = postings_.find(slot);
    if (ids == postings_.end()) throw std::logic_error("postings asked of a term not gathered");
    return {.plain = ids->second};
}

GbkText ScannedMatchSource::Line(std::size_t position) const {
    const GbkText line = bank_.LineText(position);
    return bank_.form_ == ScannedLines::Loaded ? ToLoadedLine(line) : line;
}

void ScannedMatchSource::ForEachLineCodes(const LineCodesVisit& visit) const {
    std::vector<MatchCode> codes;
    for (std::uint32_t id = 0; id < bank_.LineCount(); ++id) {
        const std::span<const MatchCode> line = bank_.CodesOf(id);
        codes.assign(line.begin(), line.end());
        visit(id, codes);
    }
}

} // namespace zhidu
