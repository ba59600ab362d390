// Recognition: how pictures are prepared and kept within the recogniser's bounds, zhidu-cli ocr as
// a real process with its reasons, verdicts and exit codes, its batch, and the rate at which it
// puts the right line first over the kept set of drawn questions.
#include "platform/text_recognition.h"
#include "search/screen_question.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

namespace zhidu {
namespace {

using Result = test::CommandResult;

// One recogniser thread: other processes share the two cores. A run that hangs is ended, so that
// it fails instead of stopping the test.
Result RunCli(const std::string& args, const std::string& program = ZHIDU_CLI) {
    return test::RunCommand("LC_ALL=C.UTF-8 OMP_THREAD_LIMIT=1 timeout 120 " + program + " " + args +
                            " 2>&1");
}

std::string Picture(const std::string& name) {
    return std::string(ZHIDU_PICTURES) + "/" + name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

GreyPicture Filled(int width, int height, std::uint8_t ground) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, ground)};
}

// A dark bar `rows` high across the middle of a light picture.
GreyPicture LineOfText(int rows, int width = 60) {
    GreyPicture picture = Filled(width, rows + 20, 250);
    for (int y = 10; y < 10 + rows; ++y)
        for (int x = 5; x < width - 5; ++x)
            picture.pixels[static_cast<std::size_t>(y) * width + x] = 10;
    return picture;
}

// Black and white rows by turns: every line of "text" is one pixel high, the most any scaling
// would enlarge.
GreyPicture Stripes(int width, int height) {
    GreyPicture picture = Filled(width, height, 255);
    for (int y = 0; y < height; y += 2)
        std::fill_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width, 0);
    return picture;
}

GreyPicture Noise(int width, int height) {
    GreyPicture picture = Filled(width, height, 0);
    std::mt19937 random(7);
    for (std::uint8_t& p : picture.pixels)
        p = static_cast<std::uint8_t>(random());
    return picture;
}

// The picture as a PGM file, which the recogniser reads as it reads PNG.
std::string WritePgm(const test::TempDir& dir, const std::string& name, const GreyPicture& picture) {
    const std::string header =
        "P5\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    return dir.Write(name, header + std::string(picture.pixels.begin(), picture.pixels.end())).string();
}

std::int64_t PixelCount(const GreyPicture& picture) {
    return std::int64_t{picture.width} * picture.height;
}

TEST(Preparation, TurnsADarkGroundOverAndScalesSmallLinesUp) {
    struct Row {
        const char* name;
        GreyPicture in;
        int scale;
        bool inverted;
    };
    GreyPicture dark = LineOfText(30);
    for (std::uint8_t& p : dark.pixels)
        p = static_cast<std::uint8_t>(255 - p);
    const Row rows[] = {
        {"a 30-pixel line stays", LineOfText(30), 1, false},
        {"a 14-pixel line doubles", LineOfText(14), 2, false},
        {"a 6-pixel line reaches 20", LineOfText(6), 4, false},
        {"light text on a dark ground", dark, 1, true},
        {"an empty picture", Filled(0, 0, 0), 1, false},
        // Scaled as far as the pixel limit allows, not as far as the lines ask.
        {"stripes, scaled 4 times, not 20", Stripes(480, 480), 4, true},
        {"a 14-pixel line too wide to double", LineOfText(14, 50'000), 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GreyPicture out = PrepareForRecognition(row.in);
        EXPECT_EQ(out.width, row.in.width * row.scale);
        EXPECT_EQ(out.height, row.in.height * row.scale);
        EXPECT_LE(PixelCount(out), kMaxPicturePixels);
        if (row.in.pixels.empty()) continue;
        EXPECT_EQ(out.pixels.front(), row.inverted ? 255 - row.in.pixels.front() : row.in.pixels.front());
    }
}

// A picture over the pixel limit is refused before the recogniser sees it; one that keeps the
// recogniser busy is stopped at the deadline. Both say why.
TEST(Recogniser, RefusesTooManyPixelsAndStopsAtItsDeadline) {
    const Recognition tooLarge = MakeTesseractRecognizer()->Recognize(Stripes(2100, 2000));
    EXPECT_EQ(tooLarge.failure, RecognitionFailure::TooLarge);
    EXPECT_NE(tooLarge.reason.find("2100x2000 pixels, more than the 4000000"), std::string::npos)
        << tooLarge.reason;

    const Recognition stopped =
        MakeTesseractRecognizer(std::chrono::milliseconds(100))->Recognize(Noise(600, 600));
    EXPECT_EQ(stopped.failure, RecognitionFailure::TimedOut);
    EXPECT_NE(stopped.reason.find("longer than 100 ms"), std::string::npos) << stopped.reason;
    EXPECT_EQ(stopped.text, "");
}

// What the recogniser gives becomes GBK as typed and copied text does: a character GBK cannot
// hold is left out, not made a '?' that would end the question there, and every symbol finds its
// place in the text.
TEST(Recogniser, LeavesOutWhatGbkCannotHoldAndPlacesEachSymbolInTheText) {
    const std::string lines = "“春眠不觉晓”的作者是谁？\n孟浩然 •\n李白\n杜甫\n王维\n";
    const Recognition read = RecognitionOfText(lines, "", 1);
    EXPECT_EQ(read.text, test::Gbk("“春眠不觉晓”的作者是谁？\n孟浩然 \n李白\n杜甫\n王维\n"));
    EXPECT_EQ(ReadScreen(read.text).front().options.size(), 4U);

    const Recognition placed = RecognitionOfText(
        "李白 •\n杜甫\n", "10 4 30 25 96.5\t李\n30 4 50 25 95\t白\n60 4 71 25 40\t•\n10 36 30 55 99\t杜\n",
        2);
    ASSERT_EQ(placed.symbols.size(), 4U);
    EXPECT_EQ(placed.text.substr(placed.symbols[1].at, placed.symbols[1].length), test::Gbk("白"));
    EXPECT_EQ(placed.symbols[2].length, 0U);
    EXPECT_EQ(placed.text.substr(placed.symbols[3].at, placed.symbols[3].length), test::Gbk("杜"));
    const RecognisedSymbol& box = placed.symbols[2];
    EXPECT_EQ(std::tuple(box.left, box.top, box.right, box.bottom), std::tuple(30, 2, 36, 13));
    EXPECT_FLOAT_EQ(placed.symbols[0].confidence, 96.5F);

    EXPECT_TRUE(RecognitionOfText("李白\n", "10 4 30 25 96.5\t杜\n", 1).symbols.empty());
}

// Every character of a recognised picture comes with its box, in the order of the text.
TEST(Recogniser, GivesEachCharacterOfThePictureItsBox) {
    std::string reason;
    const std::optional<GreyPicture> picture = ReadPictureFile(Picture("q002.png"), reason);
    ASSERT_TRUE(picture) << reason;
    const Recognition read = MakeTesseractRecognizer()->Recognize(*picture);
    ASSERT_EQ(read.failure, RecognitionFailure::None) << read.reason;
    ASSERT_FALSE(read.symbols.empty());
    std::size_t placed = 0;
    int lastLeft = -1;
    for (const RecognisedSymbol& symbol : read.symbols) {
        placed += symbol.length;
        EXPECT_GE(symbol.left, 0);
        EXPECT_LE(symbol.right, picture->width);
        EXPECT_LT(symbol.top, symbol.bottom);
        EXPECT_LE(symbol.bottom, picture->height);
        if (symbol.top < read.symbols.front().bottom) EXPECT_GT(symbol.left, lastLeft); // the first line
        lastLeft = symbol.left;
    }
    EXPECT_EQ(placed, read.text.size() - std::count_if(read.text.begin(), read.text.end(),
                                                       [](char c) { return c == ' ' || c == '\n'; }));
}

TEST(OcrCommand, PrintsTheRecognisedTextThenTheBestLinesAndTheVerdict) {
    const Result result = RunCli("ocr --top 2 " + Picture("q002.png"));
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const std::vector<std::string> lines = Lines(result.out);
    // At most two lines: only lines that score above the threshold are listed.
    ASSERT_GE(lines.size(), 3u) << result.out;
    ASSERT_LE(lines.size(), 4u) << result.out;
    EXPECT_NE(lines[0].find("天外三峰削不成"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\t天外三峰削不成,下一句是?【武帝祠前云欲散】"), std::string::npos) << lines[1];
    EXPECT_EQ(lines.back(), "sure: 答案:武帝祠前云欲散");

    // The picture against one's own bank.
    test::TempDir dir;
    const auto bank = dir.Write("bank.txt", test::Gbk("天外三峰削不成,下一句是?【自己的答案】\r\n"));
    const Result own =
        RunCli("ocr --main " + bank.string() + " --check " + bank.string() + " " + Picture("q002.png"));
    EXPECT_EQ(own.exitCode, 0) << own.out;
    EXPECT_NE(own.out.find("sure: 答案:自己的答案"), std::string::npos) << own.out;
    EXPECT_EQ(own.out.find("武帝祠前云欲散"), std::string::npos) << own.out;
}

// Every way a picture can fail has its own reason, and none hangs.
TEST(OcrCommand, SaysWhyAPictureCannotBeRead) {
    test::TempDir dir;
    const std::string fifo = (dir.Path() / "fifo.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = dir.Write("locked.png", "x").string();
    chmod(locked.c_str(), 0);
    // A copy of the program with no recognition module beside it.
    const std::filesystem::path alone = dir.Path() / "alone";
    std::filesystem::create_directory(alone);
    std::filesystem::copy_file(ZHIDU_CLI, alone / "zhidu-cli");
    const struct {
        const char* name;
        std::string args;
        int exitCode;
        const char* said;
        std::string program = ZHIDU_CLI;
    } rows[] = {
        {"a question", "ocr " + Picture("q005.png"), 0, "sure: 答案:"},
        // A white picture: read, but nothing in it to recognise.
        {"nothing to read", "ocr " + std::string(ZHIDU_PICTURES) + "/../blank.png", 1, "no match"},
        {"no such file", "ocr " + dir.Path().string() + "/missing.png", 2, "No such file or directory"},
        {"a folder", "ocr " + dir.Path().string(), 2, "Is a directory"},
        {"a FIFO", "ocr " + fifo, 2, "not a regular file"},
        {"not a picture", "ocr " + dir.Write("note.png", "not a picture").string(), 2, "not a picture"},
        {"too many pixels", "ocr " + WritePgm(dir, "stripes.pgm", Stripes(2100, 2000)), 2,
         "2100x2000 pixels, more than the 4000000 that recognition takes"},
        {"no recognition module", "ocr " + Picture("q005.png"), 2,
         "cannot load the recognition module: ", (alone / "zhidu-cli").string()},
        {"no picture named", "ocr", 2, "ocr needs an IMAGE"},
        {"a count that is no number", "ocr --top x " + Picture("q005.png"), 2, "--top needs a whole number"},
        {"two pictures", "ocr " + Picture("q005.png") + " " + Picture("q002.png"), 2, "unexpected argument"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Result result = RunCli(row.args, row.program);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.out;
        EXPECT_NE(result.out.find(row.said), std::string::npos) << result.out;
    }
    if (geteuid() != 0) { // root reads any file
        const Result result = RunCli("ocr " + locked);
        EXPECT_EQ(result.exitCode, 2) << result.out;
        EXPECT_NE(result.out.find("Permission denied"), std::string::npos) << result.out;
    }
}

// The blocks of `ocr --batch` (or `match --batch`) output: each "#" line with the lines after it,
// up to the empty line that ends the block.
std::vector<std::vector<std::string>> Blocks(const std::string& out) {
    std::vector<std::vector<std::string>> blocks;
    bool open = false;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("#", 0) == 0) {
            blocks.push_back({line});
            open = true;
        } else if (line.empty()) {
            open = false;
        } else if (open) {
            blocks.back().push_back(line);
        }
    }
    return blocks;
}

TEST(OcrCommand, ABatchAnswersEveryPictureAndGoesOnPastOneThatCannotBeRead) {
    const Result result = RunCli("ocr --batch --top 1 " + Picture("q002.png") + " " + Picture("missing.png") +
                                 " " + Picture("q005.png"));
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto blocks = Blocks(result.out);
    ASSERT_EQ(blocks.size(), 3u) << result.out;
    ASSERT_EQ(blocks[0].size(), 2u) << result.out;
    EXPECT_EQ(blocks[0][0], "# sure\t答案:武帝祠前云欲散");
    EXPECT_NE(blocks[0][1].find("\t天外三峰削不成,下一句是?【武帝祠前云欲散】"), std::string::npos);
    EXPECT_EQ(blocks[1], std::vector<std::string>{"# error"});
    EXPECT_EQ(blocks[2].front().rfind("# sure\t答案:", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("missing.png': No such file or directory"), std::string::npos) << result.out;
}

// Every picture of the kept set read by one zhidu-cli ocr --batch: the first line listed must be
// the line the question was drawn from, for at least 95 of every 100 pictures.
TEST(OcrQuality, TheRightLineComesFirstForNineteenOfTwentyPictures) {
    std::ifstream expected(Picture("expected.tsv"));
    std::vector<std::pair<std::string, std::string>> set;
    std::string pictures;
    for (std::string line; std::getline(expected, line);) {
        const std::size_t tab = line.find('\t');
        set.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        pictures += " " + Picture(set.back().first);
    }
    ASSERT_GE(set.size(), 100u);
    const Result result = RunCli("ocr --batch --top 1" + pictures);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto blocks = Blocks(result.out);
    ASSERT_EQ(blocks.size(), set.size()) << result.out;
    std::size_t right = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const std::string first =
            blocks[i].size() < 2 ? std::string() : blocks[i][1].substr(blocks[i][1].find('\t') + 1);
        if (first == set[i].second)
            ++right;
        else
            std::printf("%s: %s first, not %s\n", set[i].first.c_str(), first.c_str(), set[i].second.c_str());
    }
    const double rate = static_cast<double>(right) / static_cast<double>(set.size());
    std::printf("right line first: %zu of %zu (%.1f%%)\n", right, set.size(), 100 * rate);
    EXPECT_GE(rate, 0.95);
}

} // namespace
} // namespace zhidu
