/*
 * Tests for the pinyin table over the GB2312 Chinese area: how many codes have readings, which
 * entries are empty, the order of a character's readings, and the split of a syllable into initial
 * and final. Readings rebuilds every reading of one character by joining its initial and final.
 */
#include "text/pinyin_table.h"

#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zhidu {
namespace {

// The character is converted to GBK, and its two bytes give the table index. Reading numbers run
// from 1 to ReadingCount.
std::vector<std::string> Readings(const char* utf8Character) {
    const std::string gbk = test::Gbk(utf8Character);
    const int index = PinyinIndex(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]));
    const PinyinTable& table = PinyinTable::Instance();
    std::vector<std::string> out;
    for (int n = 1; n <= table.ReadingCount(index); ++n) {
        const PinyinReading r = table.Reading(index, n);
        out.push_back(std::string(r.initial) + std::string(r.final));
    }
    return out;
}

// 43 empty codes plus 6725 codes with readings must add up to all 6768.
TEST(PinyinTable, CountsOfTheChineseArea) {
    const PinyinTable& table = PinyinTable::Instance();
    int empty = 0;
    int withReadings = 0;
    for (int i = 0; i < kPinyinCodePoints; ++i) {
        (table.ReadingCount(i) == 0 ? empty : withReadings)++;
    }
    EXPECT_EQ(kPinyinCodePoints, 6768);
    EXPECT_EQ(empty, 43);
    EXPECT_EQ(withReadings, 6725);
}

TEST(PinyinTable, EmptyEntries) {
    for (const char* radical :
         {"丶", "匚", "刂", "亻", "讠", "阝", "艹", "扌", "呒", "氵", "辶", "纟", "钅", "虍"}) {
        EXPECT_TRUE(Readings(radical).empty()) << radical;
    }
    const PinyinTable& table = PinyinTable::Instance();
    // The loop stops after 0xFE, so the unsigned char never has to wrap past 0xFF.
    for (unsigned char b2 = 0xFA; b2 <= 0xFE; ++b2)
        EXPECT_EQ(table.ReadingCount(PinyinIndex(0xD7, b2)), 0);
}

TEST(PinyinTable, NamedRowsInOrder) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> rows[] = {
        {"行", {"xing", "hang", "heng"}},
        {"长", {"chang", "zhang"}},
        {"重", {"zhong", "chong"}},
        {"乐", {"le", "yue"}},
        {"的", {"de", "di"}},
        {"了", {"le", "liao"}},
        {"和", {"he", "hu", "huo"}},
        {"都", {"dou", "du"}},
        {"提", {"ti", "di"}},
        {"无", {"wu", "mo"}},
        {"着", {"zhe", "zhao", "zhuo"}},
        {"中", {"zhong"}},
        {"安", {"an"}},
        {"爱", {"ai"}},
        {"饿", {"e"}},
        {"二", {"er"}},
        {"欧", {"ou"}},
        {"啊", {"a"}},
        {"恩", {"en"}},
        {"一", {"yi"}},
        {"五", {"wu"}},
        {"鱼", {"yu"}},
        {"国", {"guo"}},
    };
    // Order matters here, because the first reading is the one PinyinInitials uses, as its own
    // cases show.
    for (const auto& [character, readings] : rows)
        EXPECT_EQ(Readings(character), readings) << character;
    // Only the first reading of these two characters is checked.
    EXPECT_EQ(Readings("哦").front(), "o");
    EXPECT_EQ(Readings("女").front(), "nv");
}

TEST(PinyinTable, SyllablesSplitIntoInitialAndFinal) {
    const std::string zhong = test::Gbk("中");
    const std::string an = test::Gbk("安");
    const PinyinTable& table = PinyinTable::Instance();
    // The index is built from the raw bytes D6 D0, and the last check confirms these are the bytes
    // Gbk gives for 中.
    const PinyinReading z = table.Reading(PinyinIndex(0xD6, 0xD0), 1);
    EXPECT_EQ(z.initial, "zh");
    EXPECT_EQ(z.final, "ong");
    const PinyinReading a =
        table.Reading(PinyinIndex(static_cast<unsigned char>(an[0]), static_cast<unsigned char>(an[1])), 1);
    // A syllable with no initial keeps all its letters in the initial and leaves the final empty.
    EXPECT_EQ(a.initial, "an");
    EXPECT_EQ(a.final, "");
    EXPECT_EQ(zhong, "\xD6\xD0");
}

} // namespace
} // namespace zhidu
