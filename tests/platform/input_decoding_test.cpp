// Chosen input files in GBK, UTF-8 or UTF-16, decoded to GBK; and the raw whole-file read.
#include "platform/input_decoding.h"
#include "platform/input_file.h"
#include "text/line_breaks.h"

#include "bank/embedded_banks.h"
#include "platform/gbk_codec.h"
#include "tests/platform/file_fixtures.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <algorithm>
#include <random>

namespace zhidu {
namespace {

using test::Gbk;

std::string Utf16Le(std::string_view utf8) {
    return "\xFF\xFE" + test::Convert(utf8, "UTF-16LE", "UTF-8");
}
std::string Utf16Be(std::string_view utf8) {
    return "\xFE\xFF" + test::Convert(utf8, "UTF-16BE", "UTF-8");
}

TEST(InputDecoding, RecognisesTheEncodingAndConvertsToGbk) {
    const std::string bank = "问题，是？【答案】\r\n第二行\r\n";
    struct Row {
        const char* name;
        std::string raw;
        std::string text;
        std::size_t replaced;
        bool converted;
    };
    const Row rows[] = {
        {"UTF-8", bank, Gbk(bank), 0, true},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + bank, Gbk(bank), 0, true},
        {"UTF-8 BOM before ASCII",
         "\xEF\xBB\xBF"
         "ab",
         "ab", 0, true},
        {"UTF-16 LE", Utf16Le(bank), Gbk(bank), 0, true},
        {"UTF-16 BE", Utf16Be(bank), Gbk(bank), 0, true},
        {"GBK", Gbk(bank), Gbk(bank), 0, false},
        {"ASCII", "a?b\r\nc", "a?b\r\nc", 0, false},
        {"empty", "", "", 0, false},
        // As GBK a rare character and a stray byte; as UTF-8 a common character.
        {"one UTF-8 character", "\xE4\xB8\xAD", Gbk("中"), 0, true},
        {"overlong UTF-8 is GBK", "\xC0\xAF\xB0\xA1", "\xC0\xAF\xB0\xA1", 0, false},
        {"UTF-8 surrogate is GBK", "\xED\xA0\x80", "\xED\xA0\x80", 0, false},
        {"truncated UTF-8 is GBK", "\xE4\xB8", "\xE4\xB8", 0, false},
        {"emoji", "问?😀题", Gbk("问?") + "?" + Gbk("题"), 1, true},
        {"outside the BMP, UTF-16", Utf16Le("a𠀀b😀"), "a?b?", 2, true},
        {"lone surrogate that the codec would take for a byte",
         std::string("\xFF\xFE\x80\xDC"
                     "a\0",
                     6),
         "?a", 1, true},
        {"invalid UTF-8 after a BOM",
         "\xEF\xBB\xBF"
         "a\xFF",
         "a?", 1, true},
        // The text ends at NUL or 0x1A after conversion; what follows is not counted.
        {"NUL in UTF-8", std::string("问\0😀", 8), Gbk("问"), 0, true},
        {"0x1A in UTF-16", Utf16Be("问\x1A题"), Gbk("问"), 0, true},
        {"GBK keeps ReadText's rules",
         std::string("\xD6\x1A"
                     "b\x1A"
                     "c",
                     5),
         "\xD6\x1A"
         "b",
         0, false},
        {"GBK lead byte before NUL", std::string("a\xD6\0b", 4), "a", 0, false},
    };
    for (const Row& row : rows) {
        const DecodedInput input = DecodeInputFile(row.raw);
        EXPECT_EQ(input.text, row.text) << row.name;
        EXPECT_EQ(input.replaced, row.replaced) << row.name;
        EXPECT_EQ(input.converted, row.converted) << row.name;
    }
}

// Short GBK texts that are valid UTF-8 by chance stay GBK; real UTF-8 Chinese is converted.
TEST(InputDecoding, ValidUtf8IsReadAsUtf8OnlyWhenThatIsMorePlausible) {
    struct Row {
        const char* name;
        std::string gbk;
    };
    const Row stayGbk[] = {
        {"知识 reads as Hebrew and IPA", Gbk("知识")},
        {"学习", Gbk("学习")},
        {"山水", Gbk("山水")},
        {"谢谢 reads as Cyrillic", Gbk("谢谢")},
        {"one character", Gbk("谢")},
        {"lines", Gbk("知识\r\n学习\r\n")},
        {"among ASCII", Gbk("abc 山水 123\r\n谢谢\r\n")},
    };
    for (const Row& row : stayGbk) {
        ASSERT_EQ(test::Convert(row.gbk, "UTF-8", "UTF-8"), row.gbk) << row.name << " must be valid UTF-8";
        const DecodedInput input = DecodeInputFile(row.gbk);
        EXPECT_FALSE(input.converted) << row.name;
        EXPECT_EQ(input.text, row.gbk) << row.name;
    }

    const char* const utf8Texts[] = {
        "知识",
        "中国",
        "床前明月光，疑是地上霜。【李白《静夜思》】\r\n",
        "问题【答案】\r\n善提本无树【慧能】\r\n学而时习之，不亦说乎？【论语】\r\n知之为知之【论语】\r\n",
        "ASCII text with 中文 in it\r\n",
    };
    for (const char* utf8 : utf8Texts) {
        const DecodedInput input = DecodeInputFile(std::string(utf8));
        EXPECT_TRUE(input.converted) << utf8;
        EXPECT_EQ(input.text, Gbk(utf8)) << utf8;
    }
}

// Qt's decoders, as the window once used them, for the same files: decode, cut at NUL or 0x1A,
// count what GBK cannot hold, and end the lines with CR LF.
DecodedInput DecodeWithQt(QStringDecoder::Encoding encoding, std::string_view bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const auto end =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == QChar(0) || c == QChar(0x1A); });
    text.truncate(end - text.cbegin());
    for (qsizetype i = 0; i < text.size(); ++i) { // a lone surrogate is a character GBK cannot hold
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (text.at(i).isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    DecodedInput out;
    out.text = WithCrLfLineEnds(QStringToGbk(text));
    out.converted = true;
    out.replaced =
        static_cast<std::size_t>(std::count(out.text.begin(), out.text.end(), '?') - text.count(u'?'));
    return out;
}

// Random files in each encoding, well-formed or not, decode as Qt's decoders decode them.
TEST(InputDecoding, MatchesQtsDecodersOnRandomFiles) {
    std::mt19937 rng(21);
    const std::string pieces[] = {"a",
                                  "?",
                                  "\r\n",
                                  "\xE4\xB8\xAD",
                                  "\xF0\x9F\x98\x80",
                                  "\xC3\xA9",
                                  "\xEF\xBB\xBF",
                                  "\xE4\xB8",
                                  "\x80",
                                  "\xFF",
                                  "\xED\xA0\x80",
                                  "\xC0\xAF",
                                  std::string(1, '\0'),
                                  "\x1A",
                                  "\x00\xD8",
                                  "\x00\xDC",
                                  "\x2D\x4E",
                                  "\xFF\xFE",
                                  "\x41"};
    for (int round = 0; round < 5000; ++round) {
        std::string body;
        for (int i = static_cast<int>(rng() % 12); i > 0; --i)
            body += pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(testing::PrintToString(body));
        const struct {
            std::string file;
            QStringDecoder::Encoding encoding;
            std::size_t bom;
        } cases[] = {{"\xEF\xBB\xBF" + body, QStringDecoder::Utf8, 3},
                     {"\xFF\xFE" + body, QStringDecoder::Utf16LE, 2},
                     {"\xFE\xFF" + body, QStringDecoder::Utf16BE, 2}};
        for (const auto& c : cases) {
            // Qt drops a lone byte that makes no whole UTF-16 unit; ours is U+FFFD, as after any unit.
            if (c.encoding != QStringDecoder::Utf8 && body.size() == 1) continue;
            const DecodedInput ours = DecodeInputFile(c.file);
            const DecodedInput qt = DecodeWithQt(c.encoding, std::string_view(c.file).substr(c.bom));
            ASSERT_EQ(ours.text, qt.text) << c.bom;
            ASSERT_EQ(ours.replaced, qt.replaced) << c.bom;
        }
    }
}

// Line ends are judged in the decoded text, so that a UTF-16 LF (0A 00) counts as one.
TEST(InputDecoding, TheLinesOfEveryEncodingEndWithCrLf) {
    const struct {
        const char* name;
        std::string raw;
        std::string text;
    } rows[] = {
        {"GBK with LF", Gbk("甲\n乙\n"), Gbk("甲\r\n乙\r\n")},
        {"GBK with CR LF and a lone LF", Gbk("甲\n乙\r\n"), Gbk("甲\n乙\r\n")},
        {"UTF-8 with LF", "\xEF\xBB\xBF甲\n乙", Gbk("甲\r\n乙")},
        {"UTF-16LE with LF", "\xFF\xFE" + test::Convert("甲\n乙\n", "UTF-16LE", "UTF-8"),
         Gbk("甲\r\n乙\r\n")},
        {"UTF-16BE with CR", "\xFE\xFF" + test::Convert("甲\r乙", "UTF-16BE", "UTF-8"), Gbk("甲\r\n乙")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DecodeInputFile(row.raw).text, row.text) << row.name;
}

TEST(InputDecoding, EmbeddedGbkBanksPassByteForByte) {
    for (const std::string_view bank : {DefaultBank(), SecondBank()}) {
        const DecodedInput input = DecodeInputFile(ByteBuffer(bank));
        EXPECT_FALSE(input.converted);
        EXPECT_EQ(input.replaced, 0u);
        EXPECT_TRUE(input.text == bank);
    }
}

TEST(InputDecoding, RawReadTakesEveryByteAndDecodesLikeTheBuffer) {
    test::TempFolder folder;
    const std::string bytes("a\0b\x1A\xD6\0", 6);
    test::WriteBytes(folder / "raw.bin", bytes);
    const std::string name = folder / "raw.bin";

    const FileNumber file = OpenFile(name, OpenMode::Read);
    EXPECT_EQ(ReadRawBytes(file), bytes);
    EXPECT_EQ(ReadRawBytes(file), ""); // the position is at the end
    ASSERT_TRUE(SeekToStart(file));
    EXPECT_EQ(ReadText(file, 3), "a");
    EXPECT_EQ(ReadRawBytes(file), bytes.substr(1));
    CloseFile(file);

    const FileNumber writeOnly = OpenFile(name, OpenMode::Write);
    EXPECT_EQ(ReadRawBytes(writeOnly), std::nullopt) << "not open for reading: a failure, not an empty file";
    CloseFile(writeOnly);
    EXPECT_EQ(ReadRawBytes(0), "");
    EXPECT_EQ(ReadInputText(0).text, "");

    test::WriteBytes(folder / "utf16.txt", Utf16Le("问题"));
    const FileNumber utf16 = OpenFile(std::string(folder / "utf16.txt"), OpenMode::Read);
    EXPECT_EQ(ReadInputText(utf16).text, Gbk("问题"));
    CloseFile(utf16);
}

// An input file gives its bytes in pieces, the last one short at the end of the file.
TEST(InputDecoding, InputFileReadsInPieces) {
    test::TempFolder folder;
    const std::string gbk = Gbk("问题【答案】\r\n") + std::string("x\0y", 3);
    test::WriteBytes(folder / "bank.txt", gbk);
    test::WriteBytes(folder / "empty.txt", "");

    std::optional<InputFile> bank = InputFile::Open(folder / "bank.txt");
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->Size(), gbk.size());
    std::string piece(4, '#');
    EXPECT_EQ(bank->ReadAt(2, piece.data(), 4), 4u);
    EXPECT_EQ(piece, gbk.substr(2, 4));
    EXPECT_EQ(bank->ReadAt(gbk.size() - 2, piece.data(), 4), 2u); // the end of the file

    std::optional<InputFile> empty = InputFile::Open(folder / "empty.txt");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Size(), 0u);
    EXPECT_EQ(empty->ReadAt(0, piece.data(), 4), 0u);
    EXPECT_FALSE(InputFile::Open(folder / "missing.txt"));
    EXPECT_FALSE(InputFile::Open(folder.Path())); // a folder is not a file
}

// A file is known to be GBK from its start when the start already breaks the UTF-8 rules, not
// merely by being cut off in the middle of a character.
TEST(InputDecoding, StartsAsGbkOnlyWhenTheStartSettlesIt) {
    const std::string chinese = Gbk("问题【答案】");
    EXPECT_TRUE(StartsAsGbk(chinese + "\r\n"));
    EXPECT_FALSE(StartsAsGbk("plain ASCII\r\n"));          // could still turn out UTF-8
    EXPECT_FALSE(StartsAsGbk("\xE9\x97\xAE\xE9\x97\xAE")); // valid UTF-8 so far
    EXPECT_FALSE(StartsAsGbk("abc\xE9\x97"));              // cut off inside a character
    EXPECT_FALSE(StartsAsGbk("\xEF\xBB\xBF" + chinese));   // a byte-order mark decides
    EXPECT_FALSE(StartsAsGbk("\xFF\xFE" + chinese));
    for (const std::string_view bank : {DefaultBank(), SecondBank()})
        EXPECT_TRUE(StartsAsGbk(bank.substr(0, 4096)));
}

} // namespace
} // namespace zhidu
