// The marked parts of listed hits.
#include "search/hit_marks.h"

#include "search/search.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/random_bank.h"
#include "text/entry_format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zhidu {
namespace {

using test::Gbk;

// The marked characters of `item`, as UTF-8 pieces, for readable expectations.
std::vector<std::string> MarkedPieces(const std::string& item, const std::string& searchText) {
    std::vector<std::string> pieces;
    for (const MarkedRange& range : MatchedRanges(item, searchText)) {
        pieces.push_back(test::Utf8(item.substr(range.begin, range.end - range.begin)));
    }
    return pieces;
}

TEST(MatchedRanges, TextHitsPinyinHitsAndBoth) {
    struct Row {
        const char* item;
        const char* search; // in standard form, as the search box holds it
        std::vector<std::string> marked;
    };
    const Row rows[] = {
        {"你好【世界】", "世界", {"世界"}},                    // text hit
        {"善提本无树【菩提本无树】", "STBWS", {"善提本无树"}}, // pinyin hit
        {"明月光,下一句【霜】", "MYGX", {"明月光", "下"}},     // the comma has no initial
        {"中国【ZG】", "ZG", {"中国", "ZG"}},                  // listed twice: both marked
        {"中国【ｚｇ】", "ZG", {"中国", "ｚｇ"}},              // full-width letters match too
        {"下一句下一句【对】", "下一句", {"下一句下一句"}},    // touching places merge
        {"(QQvu)中国【ZG】", "ZG", {"中国", "ZG"}},            // a check-bank item
        {"AAA【甲】", "AA", {"AAA"}},                          // overlapping places
        {"(QQvu)你好", "QQ", {}},                              // the prefix is never marked
        {"(QQVU)QQ【甲】", "QQ", {"QQ"}},                      // nor as the filter writes it
        {"你好", "", {}},                                      // an empty search marks nothing
        {"安康【文】", "部", {}},                              // 部 = B2BF, across 安康 = B0B2 BFB5
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(MarkedPieces(Gbk(row.item), Gbk(row.search)), row.marked);
    }
}

// Every hit of a search has something marked, and marks are ordered, separate and inside the item.
TEST(MatchedRanges, EveryHitOfRandomBanksIsMarked) {
    test::RandomGbk random(53);
    for (int round = 0; round < 400; ++round) {
        const TextList mainLines = test::RandomBank(random, random.Below(20));
        const TextList checkLines = test::RandomBank(random, random.Below(5));
        const std::string text = ToStandardForm(random.Text(2));
        if (text.empty()) continue;
        TextList listable = mainLines; // hits that rejoining did not reshape (a lone lead byte can)
        for (const GbkText& line : checkLines)
            listable.push_back(JoinTexts({kCheckBankPrefix, line}));
        for (const GbkText& hit : SearchBanks(Bank(mainLines), Bank(checkLines), text, false)) {
            if (hit.empty() || std::find(listable.begin(), listable.end(), hit) == listable.end()) continue;
            SCOPED_TRACE(testing::PrintToString(hit) + " / " + testing::PrintToString(text));
            const std::vector<MarkedRange> marks = MatchedRanges(hit, text);
            ASSERT_FALSE(marks.empty());
            std::size_t last = 0;
            for (const MarkedRange& mark : marks) {
                ASSERT_LT(mark.begin, mark.end);
                ASSERT_LE(last, mark.begin);
                ASSERT_LE(mark.end, hit.size());
                last = mark.end + 1;
            }
        }
    }
}

} // namespace
} // namespace zhidu
