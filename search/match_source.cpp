#include "search/match_source.h"

#include "text/match_text.h"

namespace zhidu {
namespace {

// An empty bank needs no index of its own: they are all alike.
const MatchIndex& IndexOf(const Bank& bank) {
    static const MatchIndex none{PackedTexts()};
    return bank.Empty() ? none : bank.BestMatchIndex();
}

} // namespace

const MatchIndex& BankMatchSource::Index() const {
    if (index_ == nullptr) index_ = &IndexOf(bank_);
    return *index_;
}

void BankMatchSource::ForEachLineCodes(const LineCodesVisit& visit) const {
    std::vector<MatchCode> codes;
    const MatchIndex& index = Index();
    for (std::uint32_t id = 0; id < index.IdCount(); ++id) {
        const std::uint32_t position = index.PositionOf(id);
        if (position == MatchIndex::kRemoved) continue;
        AssignQuestionMatchCharacters(codes, bank_.Line(position));
        visit(id, codes);
    }
}

} // namespace zhidu
