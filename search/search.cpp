#include "search/search.h"

#include "search/duplicate_filter.h"

namespace zhidu {
namespace {

// Adds the hits of one bank: a line is listed once for its pinyin key and once for its text.
// Returns false when a hit would not come back as itself from the joined hit text.
bool CollectHits(const Bank& bank, std::string_view key, std::string_view prefix, TextList& hits) {
    bool rejoins = true;
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        const int times = (FindText(bank.PinyinKey(i), key) != -1) + (FindText(bank.TextKey(i), key) != -1);
        for (int t = 0; t < times; ++t) hits.push_back(JoinTexts({prefix, bank.Line(i)}));
        if (times > 0 && !bank.RejoinsAsItself(i)) rejoins = false;
    }
    return rejoins;
}

} // namespace

TextList SearchBanks(const Bank& mainBank, const Bank& checkBank, std::string_view searchText,
                     bool removeDuplicates) {
    if (searchText.empty()) return mainBank.Lines();
    const GbkText key = MatchKey(searchText);
    TextList hits;
    bool rejoins = CollectHits(mainBank, key, {}, hits);
    rejoins = CollectHits(checkBank, key, kCheckBankPrefix, hits) && rejoins;
    // The hits travel as one CR LF-joined text; a hit that does not survive that is merged the
    // same way here.
    if (!rejoins) hits = RejoinLines(std::move(hits));
    if (removeDuplicates) hits = RemoveDuplicateLines(hits);
    return hits;
}

} // namespace zhidu
