// Best match over a bank's text without making it a Bank, for a command that answers a few
// questions and ends: one pass over the text keeps each line's match characters side by side
// (never the lines themselves) with the document frequency of every term, and each question then
// gathers the postings of its own terms alone. The figures are those of the bank's own index, so
// that best match gives the same lines with the same scores.
#pragma once

#include "search/bank_text_search.h"
#include "search/match_source.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace zhidu {

// How the bank holds the lines of its text.
enum class ScannedLines {
    Loaded,    // as the main bank loads them: each line in standard form (ToLoadedLine)
    AsWritten, // as the check bank holds them: unchanged
};

class ScannedMatchSource;

// A line read back is not the line that was scanned: the text changed since it was read. Thrown
// by the source's Line, so that no answer is ever made of bytes that were not scored.
class ScannedTextChanged : public std::runtime_error {
  public:
    ScannedTextChanged() : std::runtime_error("the text changed while it was read") {}
};

class ScannedBank {
  public:
    using LinesVisit = std::function<void(std::string_view lines)>;

    // The lines of `text`, split at CR LF as SplitLineViews splits it; `text` must outlive the bank.
    ScannedBank(std::string_view text, ScannedLines form);
    // The lines of a text that `readLines` hands to its visitor as runs of whole lines, back to back
    // and in order (as ReadFileLines does), of about `size` bytes in all; `read` reads the text's
    // bytes again for the lines an answer shows, and must stay valid as long as the bank. A line
    // read back must be the line scanned, byte for byte, or ScannedTextChanged is thrown: `read`
    // may also return a short count for a text it knows has changed.
    ScannedBank(const std::function<void(const LinesVisit&)>& readLines, ReadAt read, std::size_t size,
                ScannedLines form);

    // The source for questions whose terms are among `terms` (TermsToAnswer, TermsAsked).
    ScannedMatchSource For(const std::vector<MatchTerm>& terms) const;

    std::size_t LineCount() const { return lineStarts_.size() - 1; }

  private:
    friend class ScannedMatchSource;

    ReadAt read_;
    ScannedLines form_;
    // Line i is bytes [lineStarts_[i], lineStarts_[i + 1] - 2) of the text, as if it ended in CR LF.
    std::vector<std::size_t> lineStarts_;
    // A hash of each line's bytes as scanned, to tell a line read back from the line scored.
    std::vector<std::uint32_t> lineHashes_;
    // Line i's match characters (of its question part) are codes_[codeStarts_[i], codeStarts_[i + 1]).
    std::vector<std::size_t> codeStarts_;
    std::vector<MatchCode> codes_;
    // The bucket of the pair that starts at each code (past the character slots): the postings of
    // each question's pairs are gathered from these, without hashing every pair again.
    std::vector<std::uint16_t> pairBuckets_;
    MatchSlots slots_;
    std::vector<std::uint32_t> frequency_; // slot -> lines that hold it
    std::size_t postingCap_;
    std::uint64_t totalLength_ = 0;

    void ReadLines(const std::function<void(const LinesVisit&)>& readLines, std::size_t size);
    void CountTerms();
    GbkText LineText(std::size_t position) const;
    std::span<const MatchCode> CodesOf(std::uint32_t id) const;
    std::uint32_t LengthOf(std::uint32_t id) const;
    bool Posted(std::size_t slot) const { return frequency_[slot] <= postingCap_; }
};

// A ScannedBank with the postings of a set of terms. Asking for the postings of a term outside the
// set is a programming error (std::logic_error): the figures would silently differ.
class ScannedMatchSource final : public MatchSource {
  public:
    ScannedMatchSource(const ScannedBank& bank, const std::vector<MatchTerm>& terms);

    std::size_t LineCount() const override { return bank_.LineCount(); }
    double AverageLength() const override;
    std::size_t IdCount() const override { return bank_.LineCount(); }
    std::uint32_t PositionOf(std::uint32_t id) const override { return id; }
    std::uint32_t LengthOf(std::uint32_t id) const override { return bank_.LengthOf(id); }
    std::uint32_t DocumentFrequency(MatchTerm term) const override;
    bool HasPostings(MatchTerm term) const override;
    MatchPostings Postings(MatchTerm term) const override;
    GbkText Line(std::size_t position) const override;
    void ForEachLineCodes(const LineCodesVisit& visit) const override;

  private:
    const ScannedBank& bank_;
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> postings_; // posted slot -> ids
};

} // namespace zhidu
