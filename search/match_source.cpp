#include "search/match_source.h"

#include "text/match_text.h"

namespace zhidu {
namespace {

// An empty bank needs no index of its own: they are all alike.
const MatchIndex& IndexOf(const Bank& bank) {
    static const MatchIndex none{TextList()};
    return bank.Empty() ? none : bank.BestMatchIndex();
}

} // namespace

BankMatchSource::BankMatchSource(const Bank& bank) : bank_(bank), index_(IndexOf(bank)) {}

void BankMatchSource::ForEachLineCodes(const LineCodesVisit& visit) const {
    std::vector<MatchCode> codes;
    for (std::uint32_t id = 0; id < index_.IdCount(); ++id) {
        const std::uint32_t position = index_.PositionOf(id);
        if (position == MatchIndex::kRemoved) continue;
        AssignQuestionMatchCharacters(codes, bank_.Line(position));
        visit(id, codes);
    }
}

} // namespace zhidu
