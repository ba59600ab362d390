// What best match reads of a bank: its lines, and the figures of its best-match index for the
// terms a question asks for. The bank's own index serves the window; a one-shot command gathers
// the same figures for its questions alone in one pass over the bank's text (scanned_bank.h).
#pragma once

#include "bank/bank.h"

#include <cstdint>
#include <functional>

namespace zhidu {

class MatchSource {
  public:
    virtual ~MatchSource() = default;

    // As MatchIndex's functions of the same names.
    virtual std::size_t LineCount() const = 0;
    virtual double AverageLength() const = 0;
    virtual std::size_t IdCount() const = 0;
    virtual std::uint32_t PositionOf(std::uint32_t id) const = 0;
    virtual std::uint32_t LengthOf(std::uint32_t id) const = 0;
    virtual std::uint32_t DocumentFrequency(MatchTerm term) const = 0;
    virtual bool HasPostings(MatchTerm term) const = 0;
    virtual MatchPostings Postings(MatchTerm term) const = 0;

    // The bank line at `position` (0-based), as the bank holds it.
    virtual GbkText Line(std::size_t position) const = 0;
    // Calls visit(id, codes) for every present line with the match characters of its question part.
    using LineCodesVisit = std::function<void(std::uint32_t id, const std::vector<MatchCode>& codes)>;
    virtual void ForEachLineCodes(const LineCodesVisit& visit) const = 0;
};

// A bank through its own index, made on first use (here too: a question without characters makes
// none) and kept in step with its edits.
class BankMatchSource final : public MatchSource {
  public:
    explicit BankMatchSource(const Bank& bank) : bank_(bank) {}

    std::size_t LineCount() const override { return Index().LineCount(); }
    double AverageLength() const override { return Index().AverageLength(); }
    std::size_t IdCount() const override { return Index().IdCount(); }
    std::uint32_t PositionOf(std::uint32_t id) const override { return Index().PositionOf(id); }
    std::uint32_t LengthOf(std::uint32_t id) const override { return Index().LengthOf(id); }
    std::uint32_t DocumentFrequency(MatchTerm term) const override { return Index().DocumentFrequency(term); }
    bool HasPostings(MatchTerm term) const override { return Index().HasPostings(term); }
    MatchPostings Postings(MatchTerm term) const override { return Index().Postings(term); }
    GbkText Line(std::size_t position) const override { return GbkText(bank_.Line(position)); }
    void ForEachLineCodes(const LineCodesVisit& visit) const override;

  private:
    const Bank& bank_;
    mutable const MatchIndex* index_ = nullptr;

    const MatchIndex& Index() const;
};

} // namespace zhidu
