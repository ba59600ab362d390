// The GBK boundary: every NUL-free byte string survives the trip through a QString.
#include "platform/gbk_codec.h"

#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <random>
#include <vector>

namespace zhidu {
namespace {

std::string RoundTrip(const std::string& bytes) {
    return QStringToGbk(GbkToQString(bytes));
}

TEST(GbkCodec, EveryTwoByteSequenceRoundTrips) {
    int characters = 0;
    for (int lead = 0x01; lead <= 0xFF; ++lead) {
        for (int trail = 0x01; trail <= 0xFF; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(RoundTrip(bytes), bytes) << std::hex << lead << ' ' << trail;
            // Also with a neighbour on each side, which may pair up with a lone byte.
            ASSERT_EQ(RoundTrip("\xB0" + bytes + "\xA1"), "\xB0" + bytes + "\xA1");
            if (lead >= 0x80 && GbkToQString(bytes).size() == 1) ++characters;
        }
    }
    // GBK has 21,886 double-byte characters and about 1,900 user-defined ones; all but a handful
    // travel as one character.
    EXPECT_GT(characters, 21800);
}

// The generated table (data/gbk_table.txt) is what the installed converter gives: every pair
// whose trip through it comes back byte for byte, the first pair keeping a shared code unit.
TEST(GbkCodec, TableIsTheConvertersRoundTrips) {
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid() && encoder.isValid());
    std::vector<bool> taken(0x10000);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString decoded = decoder.decode(QByteArrayView(bytes, 2));
            const QByteArray back = encoder.encode(decoded);
            char16_t expected = 0;
            if (trail != 0x7F && decoded.size() == 1 && back == QByteArrayView(bytes, 2)) {
                const char16_t u = decoded.at(0).unicode();
                if (u >= 0x80 && !QChar::isSurrogate(u) && u != 0xFFFD && !taken[u]) expected = u;
            }
            if (expected != 0) taken[expected] = true;
            ASSERT_EQ(GbkPairToUnit(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)),
                      expected)
                << std::hex << lead << ' ' << trail;
            if (expected != 0) {
                ASSERT_EQ(UnitToGbkPair(expected), lead << 8 | trail);
            }
        }
    }
}

TEST(GbkCodec, RandomBytesRoundTrip) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(rng() % 64, ' ');
        for (char& c : bytes)
            c = static_cast<char>(1 + rng() % 255);
        ASSERT_EQ(RoundTrip(bytes), bytes);
    }
}

// The direct conversion to UTF-8 writes what going through a QString writes, invalid bytes included.
TEST(GbkCodec, Utf8WithoutAQStringMatchesTheQStringPath) {
    std::mt19937 rng(9);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(rng() % 64, ' ');
        for (char& c : bytes)
            c = static_cast<char>(i % 2 == 0 ? 1 + rng() % 255 : 0xA1 + rng() % 0x5E);
        std::string utf8 = "#";
        AppendGbkAsUtf8(utf8, bytes);
        ASSERT_EQ(utf8, "#" + GbkToQString(bytes).toUtf8().toStdString()) << testing::PrintToString(bytes);
    }
}

TEST(GbkCodec, ValidTextBecomesTheRightCharacters) {
    EXPECT_EQ(GbkToQString(test::Gbk("中文 abc【答】，")), QStringLiteral("中文 abc【答】，"));
    EXPECT_EQ(QStringToGbk(QStringLiteral("修改过的题库.txt")), test::Gbk("修改过的题库.txt"));
    // A lone lead byte and an invalid pair travel as escaped bytes, never as GBK characters.
    const QString odd = GbkToQString("a\xD6");
    ASSERT_EQ(odd.size(), 2);
    EXPECT_EQ(odd.at(1).unicode(), 0xDC00 + 0xD6);
    EXPECT_EQ(GbkToQString("\x81\x30").size(), 2);
}

TEST(GbkCodec, CharactersOutsideGbkBecomeQuestionMarksOrAreLeftOut) {
    struct Row {
        QString text;
        std::string replaced;
        std::string leftOut;
        std::size_t count;
    };
    const Row rows[] = {
        {QStringLiteral("a\U0001F600b"), "a?b", "ab", 1},
        {QStringLiteral("x\u0E01y"), "x?y", "xy", 1},                // Thai
        {QString(QChar(0xDC41)), "?", "", 1},                        // a surrogate GBK never escapes
        {QStringLiteral("\u00DF\u20AC\U00020000?"), "????", "?", 3}, // ß, €, CJK Extension B, a typed ?
        {QStringLiteral("善\U0001F600提") + GbkToQString("\xD6"), test::Gbk("善?提") + "\xD6",
         test::Gbk("善提") + "\xD6", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.replaced);
        EXPECT_EQ(QStringToGbk(row.text), row.replaced);
        std::size_t count = 0;
        EXPECT_EQ(QStringToGbkLeavingOut(row.text, count), row.leftOut);
        EXPECT_EQ(count, row.count);
    }
}

TEST(GbkCodec, LocalPathIsUtf8) {
    EXPECT_EQ(GbkToLocalPath(test::Gbk("/tmp/修改过的题库.txt")), "/tmp/修改过的题库.txt");
    EXPECT_EQ(GbkToLocalPath("a\xD6"), "a\xD6");
}

} // namespace
} // namespace zhidu
