#include "search/search.h"

#include "search/duplicate_filter.h"

#include <algorithm>
#include <cstdint>

namespace zhidu {
namespace {

// Adds the hits of one bank in bank order: a line is listed once for its pinyin key and once for
// its text. Returns false when a hit would not come back as itself from the joined hit text.
bool CollectHits(const Bank& bank, std::string_view key, std::string_view prefix, TextList& hits,
                 const Progress& progress) {
    const std::vector<std::size_t> byPinyin = bank.PinyinKeys().Containing(key);
    const std::vector<std::size_t> byText = bank.TextKeys().Containing(key);
    bool rejoins = true;
    auto p = byPinyin.begin();
    auto t = byText.begin();
    while (p != byPinyin.end() || t != byText.end()) {
        const std::size_t line =
            std::min(p != byPinyin.end() ? *p : SIZE_MAX, t != byText.end() ? *t : SIZE_MAX);
        progress.Step(line, bank.Size());
        const int times = (p != byPinyin.end() && *p == line) + (t != byText.end() && *t == line);
        for (int n = 0; n < times; ++n)
            hits.push_back(JoinTexts({prefix, bank.Line(line)}));
        rejoins = rejoins && bank.RejoinsAsItself(line);
        if (p != byPinyin.end() && *p == line) ++p;
        if (t != byText.end() && *t == line) ++t;
    }
    return rejoins;
}

} // namespace

TextList SearchBanks(const Bank& mainBank, const Bank& checkBank, std::string_view searchText,
                     bool removeDuplicates, const Progress& progress) {
    if (searchText.empty()) return mainBank.CopyLines(progress);
    const GbkText key = MatchKey(searchText);
    TextList hits;
    const double filterShare = removeDuplicates ? 0.5 : 0.0;
    const Progress collecting = progress.Phase(0.0, 1.0 - filterShare);
    // The first search of a bank makes its keys: a million lines take a good part of a second.
    mainBank.MakeSearchKeys(collecting.Phase(0.0, 0.4));
    checkBank.MakeSearchKeys(collecting.Phase(0.4, 0.5));
    bool rejoins = CollectHits(mainBank, key, {}, hits, collecting.Phase(0.5, 0.9));
    rejoins = CollectHits(checkBank, key, kCheckBankPrefix, hits, collecting.Phase(0.9, 1.0)) && rejoins;
    // The hits travel as one CR LF-joined text; a hit that does not survive that is merged the
    // same way here.
    if (!rejoins) hits = RejoinLines(std::move(hits));
    if (removeDuplicates)
        hits = RemoveDuplicateLines(std::move(hits), progress.Phase(1.0 - filterShare, 1.0));
    return hits;
}

} // namespace zhidu
