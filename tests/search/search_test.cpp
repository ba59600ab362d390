#include "search/search.h"

#include "search/bank_text_search.h"

#include "bank/embedded_banks.h"
#include "bank/key_column.h"
#include "bench/reference/search_reference.h"
#include "commands/load_bank.h"
#include "search/web_search.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/random_bank.h"
#include "text/entry_format.h"
#include "text/work_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

TEST(SearchBanks, MatchesTheLiteralSearchOnRandomBanks) {
    test::RandomGbk random(31);
    for (int round = 0; round < 400; ++round) {
        const TextList main = test::RandomBank(random, random.Below(30));
        const TextList check = test::RandomBank(random, random.Below(10));
        const std::string text = ToStandardForm(random.Text(3));
        const bool filter = random.Below(2) == 0;
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_EQ(SearchBanks(Bank(main), Bank(check), text, filter),
                  reference::SearchCommand(main, check, text, filter));
    }
}

TEST(SearchBankText, MatchesSearchingTheLoadedBanks) {
    test::RandomGbk random(41);
    for (int round = 0; round < 600; ++round) {
        const TextList main = test::RandomBank(random, random.Below(30));
        const TextList check = test::RandomBank(random, random.Below(10));
        GbkText mainText;
        for (const GbkText& line : main)
            mainText += line + (random.Below(9) == 0 ? "" : "\r\n");
        const GbkText checkText =
            JoinTexts({main.empty() ? "" : main[0], "\r\n", check.empty() ? "" : check[0]});
        const std::string text = ToStandardForm(random.Text(3));
        const bool filter = random.Below(2) == 0;
        Bank mainBank;
        Bank checkBank;
        LoadMainBankText(mainBank, mainText, false);
        LoadCheckText(checkBank, checkText);
        SCOPED_TRACE(testing::PrintToString(text) + " in " + testing::PrintToString(mainText));
        ASSERT_EQ(SearchBankText(mainText, checkText, text, filter),
                  SearchBanks(mainBank, checkBank, text, filter));
    }
}

// Bank texts with neither spaces nor equals signs, searched for Chinese text: the search over the
// raw text is taken.
TEST(SearchBankText, RawTextSearchMatchesSearchingTheLoadedBanks) {
    test::RandomGbk random(43);
    const std::vector<std::string> chinese = {"\xD6\xD0", "\xB9\xFA", "\xB0\xA1", "\xA1\xB0" /* “ */};
    for (int round = 0; round < 600; ++round) {
        GbkText mainText;
        for (int i = random.Below(12); i > 0; --i) {
            std::string piece = random.Character();
            if (piece == " " || piece == "=" || piece == "\xA1\xA1")
                piece = chinese[static_cast<std::size_t>(random.Below(4))];
            mainText += random.Below(3) == 0 ? piece : chinese[static_cast<std::size_t>(random.Below(3))];
            if (random.Below(4) == 0) mainText += "\r\n";
        }
        if (random.Below(6) == 0) mainText += "\xD6"; // a lone lead byte at the end
        GbkText text;
        for (int i = 1 + random.Below(2); i > 0; --i)
            text += chinese[static_cast<std::size_t>(random.Below(3))];
        Bank mainBank;
        LoadMainBankText(mainBank, mainText, false);
        SCOPED_TRACE(testing::PrintToString(text) + " in " + testing::PrintToString(mainText));
        ASSERT_EQ(SearchBankText(mainText, "", text, false), SearchBanks(mainBank, Bank(), text, false));
    }
}

// Initials are matched in one pass over the raw text, 64 bytes at a time: long random texts, whose
// characters and line ends fall across those blocks in every way, give the hits of the loaded bank,
// by pinyin key and by letters alike; so do initials of 31 letters (the longest matched that way)
// and of 32.
TEST(SearchBankText, InitialsSearchMatchesSearchingTheLoadedBanks) {
    test::RandomGbk random(47);
    const std::string letters = "ABZGXCSTW";
    for (int round = 0; round < 400; ++round) {
        GbkText mainText;
        for (const GbkText& line : test::RandomBank(random, random.Below(40), 40))
            mainText += line + (random.Below(9) == 0 ? "" : "\r\n");
        const GbkText key = PinyinInitials(mainText);
        std::string text;
        if (!key.empty() && random.Below(4) != 0) {
            const auto from = static_cast<std::size_t>(random.Below(static_cast<int>(key.size())));
            text = key.substr(from, static_cast<std::size_t>(1 + random.Below(4)));
        } else {
            for (int i = 1 + random.Below(3); i > 0; --i)
                text += letters[static_cast<std::size_t>(random.Below(static_cast<int>(letters.size())))];
        }
        Bank mainBank;
        LoadMainBankText(mainBank, mainText, false);
        SCOPED_TRACE(testing::PrintToString(text) + " in " + testing::PrintToString(mainText));
        ASSERT_EQ(SearchBankText(mainText, "", text, false), SearchBanks(mainBank, Bank(), text, false));
    }
    std::string verse;
    std::string spelled;
    for (int i = 0; i < 7; ++i) {
        verse += Gbk("善提本无树");
        spelled += "stbws";
    }
    const GbkText mainText = Gbk("前") + verse + "\r\n" + spelled + "\r\n";
    Bank mainBank;
    LoadMainBankText(mainBank, mainText, false);
    for (const std::size_t length : {31u, 32u}) {
        const std::string text = ToStandardForm(spelled.substr(0, length));
        const TextList hits = SearchBankText(mainText, "", text, false);
        EXPECT_EQ(hits.size(), 2u) << length;
        EXPECT_EQ(hits, SearchBanks(mainBank, Bank(), text, false)) << length;
    }
}

// A bank of several megabytes is searched in halves and blocks: the hits still come whole and in
// order, also when a single space far down in the text rules the raw search out.
TEST(SearchBankText, LargeBankMatchesSearchingTheLoadedBank) {
    GbkText mainText;
    for (int copy = 0; copy < 12; ++copy)
        mainText += DefaultBank();
    Bank mainBank;
    LoadMainBankText(mainBank, mainText, false);
    GbkText spaced = mainText;
    spaced.insert(spaced.size() - 10, " ");
    Bank spacedBank;
    LoadMainBankText(spacedBank, spaced, false);
    for (const std::string& text : {Gbk("下一句"), Gbk("菩提"), Gbk("龙池柳色")}) {
        SCOPED_TRACE(Utf8(text));
        const TextList hits = SearchBankText(mainText, "", text, false);
        EXPECT_EQ(hits.size() % 12, 0u);
        EXPECT_EQ(hits, SearchBanks(mainBank, Bank(), text, false));
        EXPECT_EQ(SearchBankText(spaced, "", text, false), SearchBanks(spacedBank, Bank(), text, false));
    }
}

// A bank file read in pieces, in two parts at once, gives the hits of its whole text, for Chinese
// text, initials and mixed text: also with a line longer than a piece, a space or an equals sign
// somewhere (those lines go one by one), and a NUL or 0x1A (where the text ends). A read error says so.
TEST(SearchBankFile, MatchesTheWholeTextSearch) {
    GbkText bank;
    for (int copy = 0; copy < 30; ++copy)
        bank += DefaultBank(); // about 5 MB: searched in two parts
    const GbkText check = Gbk("中国【ZG】");
    auto search = [&check](const GbkText& text, std::string_view sought, bool dedupe, TextList& hits,
                           std::size_t readable = std::string::npos) {
        const ReadAt read = [&text, readable](std::size_t offset, char* into, std::size_t count) {
            const std::size_t limit = std::min(readable, text.size());
            const std::size_t n = offset < limit ? std::min(count, limit - offset) : 0;
            std::memcpy(into, text.data() + offset, n);
            return n;
        };
        hits.clear();
        return SearchBankFile(text.size(), read, check, sought, dedupe,
                              [&hits](std::string_view hit) { hits.emplace_back(hit); });
    };
    std::vector<GbkText> banks(9, bank);
    banks[1].insert(banks[1].size() / 3, std::string(300000, 'A') + Gbk("下一句") + "\r\n");
    banks[2].insert(banks[2].size() / 3, Gbk("上 一句下一句【甲】\r\n"));
    banks[3].insert(banks[3].size() - 100, Gbk("\"下一句=下一句\"\r\n"));
    banks[4].insert(banks[4].size() / 4, std::string(1, '\0'));
    banks[5].insert(banks[5].size() - 100, "\x1A");
    // Inputs that once made the search go over the same bytes again and again: a line of many
    // pieces with the text ending inside it, and a long run of double-byte characters whose
    // A3 BD pairs all sit across character boundaries.
    banks[6].insert(banks[6].size() / 3,
                    Gbk("下一句") + std::string(1 << 20, 'x') + std::string(1, '\0') + "tail");
    std::string run = "\xB0";
    for (int i = 0; i < (1 << 19); ++i)
        run += "\xA3\xBD";
    banks[7].insert(banks[7].size() / 3, run + "\xA1\r\n");
    banks[8].insert(banks[8].size() / 3, std::string(1 << 20, '\xD6') + "\r\n");
    TextList hits;
    for (const GbkText& text : banks) {
        const GbkText wholeText =
            text.substr(0, FindTextEnd(text).length); // as reading the file whole gives it
        for (const std::string& sought :
             {Gbk("下一句"), Gbk("菩提"), Gbk("中国"), std::string("STBWS"), std::string("XYJ"),
              Gbk("【菩提"), std::string("A"), std::string()}) {
            for (const bool dedupe : {false, true}) {
                SCOPED_TRACE(Utf8(sought));
                ASSERT_EQ(search(text, sought, dedupe, hits), FileSearch::kSearched);
                EXPECT_EQ(hits, SearchBankText(wholeText, check, sought, dedupe));
            }
        }
    }
    EXPECT_EQ(search(bank, "stbws", false, hits), FileSearch::kNotApplicable); // not in standard form
    EXPECT_TRUE(hits.empty());
    std::optional<std::size_t> endMarkAt;
    const ReadAt read = [&](std::size_t offset, char* into, std::size_t count) {
        std::memcpy(into, banks[6].data() + offset, count);
        return count;
    };
    SearchBankFile(
        banks[6].size(), read, check, Gbk("下一句"), false, [](std::string_view) {}, &endMarkAt);
    EXPECT_EQ(endMarkAt, banks[6].find('\0'));
    EXPECT_EQ(search(bank, Gbk("下一句"), false, hits, bank.size() - 5000), FileSearch::kReadError);
    EXPECT_EQ(search(bank, Gbk("下一句"), false, hits, 1000), FileSearch::kReadError);
}

// A large bank gives the same hits searched whole, in two halves at once, and in two halves one after
// the other when no thread can start; also when its text ends in either half.
TEST(SearchBankFile, SplitOrNotGivesTheSameHits) {
    GbkText bank;
    for (int copy = 0; copy < 30; ++copy)
        bank += DefaultBank();
    std::vector<GbkText> banks(3, bank);
    banks[1].insert(banks[1].size() / 4, std::string(1, '\x1A'));
    banks[2].insert(banks[2].size() * 3 / 4, std::string(1, '\0'));
    struct Split {
        const char* name;
        unsigned cores;
        bool threadsStart;
    };
    const Split splits[] = {{"whole", 1, true}, {"halves at once", 2, true}, {"halves in turn", 2, false}};
    const GbkText check = Gbk("中国【ZG】");
    for (const GbkText& text : banks) {
        for (const std::string& sought : {Gbk("下一句"), std::string("STBWS"), std::string()}) {
            std::vector<TextList> fileHits;
            std::vector<TextList> textHits;
            for (const Split& split : splits) {
                const WorkSplitOverride splitting(split.cores, split.threadsStart);
                TextList& hits = fileHits.emplace_back();
                const ReadAt read = [&text](std::size_t offset, char* into, std::size_t count) {
                    const std::size_t n = offset < text.size() ? std::min(count, text.size() - offset) : 0;
                    std::memcpy(into, text.data() + offset, n);
                    return n;
                };
                SearchBankFile(text.size(), read, check, sought, false,
                               [&hits](std::string_view hit) { hits.emplace_back(hit); });
                textHits.push_back(
                    SearchBankText(text.substr(0, FindTextEnd(text).length), check, sought, false));
            }
            SCOPED_TRACE(Utf8(sought));
            EXPECT_FALSE(fileHits[0].empty());
            for (std::size_t i = 1; i < std::size(splits); ++i) {
                EXPECT_EQ(fileHits[i], fileHits[0]) << splits[i].name;
                EXPECT_EQ(textHits[i], textHits[0]) << splits[i].name;
            }
        }
    }
}

TEST(SearchBanks, TextAndPinyinHits) {
    const Bank main = Bank(TextList{Gbk("中国【ZG】"), Gbk("你好【世界】"), Gbk("善提本无树【菩提本无树】")});
    const Bank check = Bank(TextList{Gbk("中国【ZG】"), Gbk("nihao")});
    using V = TextList;
    // Both tests pass for the first line: it is listed twice.
    EXPECT_EQ(SearchBanks(main, Bank(), "ZG", false), (V{Gbk("中国【ZG】"), Gbk("中国【ZG】")}));
    EXPECT_EQ(SearchBanks(main, Bank(), "STBWS", false), (V{Gbk("善提本无树【菩提本无树】")}));
    EXPECT_EQ(SearchBanks(main, Bank(), Gbk("本无"), false), (V{Gbk("善提本无树【菩提本无树】")}));
    // A line in both banks is listed once from each; check-bank hits carry the prefix.
    EXPECT_EQ(SearchBanks(main, check, Gbk("中国"), false), (V{Gbk("中国【ZG】"), Gbk("(QQvu)中国【ZG】")}));
    EXPECT_EQ(SearchBanks(main, check, "NIHAO", false), (V{"(QQvu)nihao"}));
    // The filter keeps one of each, in comparison form.
    EXPECT_EQ(SearchBanks(main, check, "ZG", true), (V{Gbk("中国【ZG】"), Gbk("(QQVU)中国【ZG】")}));
    // An empty text lists the main bank only.
    EXPECT_EQ(SearchBanks(main, check, "", true), main.Lines());
    EXPECT_TRUE(SearchBanks(main, check, "QQQ", false).empty());
}

TEST(SearchBanks, EmbeddedBanksAnswerTheHelpExample) {
    Bank main;
    Bank check;
    LoadMainBankText(main, DefaultBank(), false);
    LoadCheckText(check, SecondBank());
    const TextList byText = SearchBanks(main, check, Gbk("善提本无树"), false);
    const TextList byKey = SearchBanks(main, check, "STBWS", false);
    ASSERT_FALSE(byText.empty());
    ASSERT_FALSE(byKey.empty());
    for (const GbkText& hit : byText)
        EXPECT_NE(std::find(byKey.begin(), byKey.end(), hit), byKey.end());
    // Lower-case and full-width letters find what upper-case letters find.
    EXPECT_EQ(SearchBanks(main, check, ToStandardForm("stbws"), false), byKey);
    EXPECT_EQ(SearchBanks(main, check, ToStandardForm(Gbk("ＳＴＢＷＳ")), false), byKey);
}

TEST(Bank, KeysFollowEveryChange) {
    test::RandomGbk random(5);
    Bank bank;
    for (int step = 0; step < 500; ++step) {
        const int op = random.Below(6);
        if (op == 0) {
            bank.RemoveAt(static_cast<std::size_t>(random.Below(static_cast<int>(bank.Size()) + 2)));
        } else if (op == 1 && random.Below(20) == 0) {
            bank.Assign(test::RandomBank(random, 10));
        } else {
            bank.Append(random.Text(10));
        }
    }
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        EXPECT_EQ(bank.TextKey(i), ToLowerCase(ToHalfWidth(bank.Line(i))));
        EXPECT_EQ(bank.PinyinKey(i), ToLowerCase(PinyinInitials(bank.Line(i))));
    }
}

// The keys are made by the first search: made at the start or part way, they follow every later
// change, also in a copy of the bank.
TEST(Bank, KeysMadeByASearchFollowLaterChanges) {
    for (const int madeAt : {0, 250}) {
        test::RandomGbk random(9);
        Bank bank;
        for (int step = 0; step < 500; ++step) {
            if (step == madeAt) SearchBanks(bank, Bank(), "A", false);
            const int op = random.Below(6);
            if (op == 0) {
                bank.RemoveAt(static_cast<std::size_t>(random.Below(static_cast<int>(bank.Size()) + 2)));
            } else if (op == 1 && random.Below(20) == 0) {
                bank.Assign(test::RandomBank(random, 10));
                SearchBanks(bank, Bank(), "A", false);
            } else {
                bank.Append(random.Text(10));
            }
        }
        const Bank copy = bank;
        for (const Bank* b : std::initializer_list<const Bank*>{&bank, &copy}) {
            for (std::size_t i = 0; i < b->Size(); ++i) {
                SCOPED_TRACE(madeAt);
                EXPECT_EQ(b->TextKey(i), ToLowerCase(ToHalfWidth(b->Line(i))));
                EXPECT_EQ(b->PinyinKey(i), ToLowerCase(PinyinInitials(b->Line(i))));
            }
        }
    }
}

// The keys made in one pass are the half-width text in lower case, and the initials in lower case,
// also for bytes that are no proper GBK: a lead byte before an ASCII letter, a lone lead byte at the
// end, 0x80 and 0xFF.
TEST(SearchKeys, OnePassKeysAreTheTwoStepKeys) {
    std::vector<std::string> texts = {
        Gbk("ＡＢｃ　～☆★Ｚ，中Ａ国"), "AbZ[`@", "\x81\x41Z", "x\xB4", "\x80Q\xFFR\xA3", ""};
    const std::string bytes = "AZaz @[`\x80\x81\xA1\xA3\xAB\xB0\xD6\xD0\xEE\xFE\xFF";
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n)
            text += bytes[random() % bytes.size()];
        texts.push_back(text);
    }
    SearchKeys keys;
    for (const std::string& text : texts)
        keys.Append(text);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(texts[i]));
        EXPECT_EQ(keys.text.At(i), ToLowerCase(ToHalfWidth(texts[i])));
        EXPECT_EQ(keys.pinyin.At(i), ToLowerCase(PinyinInitials(texts[i])));
        EXPECT_EQ(MatchKey(texts[i]), ToLowerCase(ToHalfWidth(texts[i])));
    }
}

TEST(WebSearch, PercentEncodingAndAddress) {
    EXPECT_EQ(PercentEncode("AB"), "%41%42");
    EXPECT_EQ(PercentEncode(Gbk("中")), "%D6%D0");
    EXPECT_EQ(PercentEncode(""), "");
    EXPECT_EQ(PercentEncode("\t"), "%09");
    EXPECT_EQ(WebSearchAddress(""), "https://www.baidu.com/baidu?word=");
    EXPECT_EQ(WebSearchAddress("AB"), "https://www.baidu.com/baidu?word=%41%42");
}

} // namespace
} // namespace zhidu
