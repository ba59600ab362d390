// The GBK boundary: every NUL-free byte string survives the trip through a QString.
#include "platform/gbk_codec.h"

#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <random>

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

TEST(GbkCodec, CharactersOutsideGbkBecomeQuestionMarks) {
    EXPECT_EQ(QStringToGbk(QStringLiteral("a\U0001F600b")), "a?b");
    EXPECT_EQ(QStringToGbk(QStringLiteral("x\u0E01y")), "x?y"); // Thai
    EXPECT_EQ(QStringToGbk(QString(QChar(0xDC41))), "?");       // a surrogate GBK never escapes
}

TEST(GbkCodec, LocalPathIsUtf8) {
    EXPECT_EQ(GbkToLocalPath(test::Gbk("/tmp/修改过的题库.txt")), "/tmp/修改过的题库.txt");
    EXPECT_EQ(GbkToLocalPath("a\xD6"), "a\xD6");
}

} // namespace
} // namespace zhidu
