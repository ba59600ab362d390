// Recognition: how pictures are prepared, zhidu-cli ocr as a real process with its exit codes, and
// the rate at which it puts the right line first over the kept set of drawn questions.
#include "platform/text_recognition.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>

namespace zhidu {
namespace {

using Result = test::CommandResult;

// One recogniser thread per process: two processes share the two cores.
Result RunCli(const std::string& args) {
    return test::RunCommand("LC_ALL=C.UTF-8 OMP_THREAD_LIMIT=1 " + std::string(ZHIDU_CLI) + " " + args +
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
GreyPicture LineOfText(int rows) {
    GreyPicture picture = Filled(60, rows + 20, 250);
    for (int y = 10; y < 10 + rows; ++y)
        for (int x = 5; x < 55; ++x)
            picture.pixels[static_cast<std::size_t>(y) * 60 + x] = 10;
    return picture;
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GreyPicture out = PrepareForRecognition(row.in);
        EXPECT_EQ(out.width, row.in.width * row.scale);
        EXPECT_EQ(out.height, row.in.height * row.scale);
        if (row.in.pixels.empty()) continue;
        EXPECT_EQ(out.pixels.front(), row.inverted ? 255 - row.in.pixels.front() : row.in.pixels.front());
    }
}

TEST(OcrCommand, PrintsTheRecognisedTextThenTheBestLines) {
    const Result result = RunCli("ocr --top 2 " + Picture("q002.png"));
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const std::vector<std::string> lines = Lines(result.out);
    // At most two lines: only lines that score above the threshold are listed.
    ASSERT_GE(lines.size(), 2u) << result.out;
    ASSERT_LE(lines.size(), 3u) << result.out;
    EXPECT_NE(lines[0].find("天外三峰削不成"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\t天外三峰削不成,下一句是?【武帝祠前云欲散】"), std::string::npos) << lines[1];
}

TEST(OcrCommand, ExitCodesSayWhetherALineMatchedOrThePictureFailed) {
    test::TempDir dir;
    const std::string notPicture = dir.Write("note.png", "not a picture").string();
    // A white picture: read, but nothing in it to recognise.
    const std::string blank = std::string(ZHIDU_PICTURES) + "/../blank.png";
    const struct {
        const char* name;
        std::string args;
        int exitCode;
    } rows[] = {
        {"a question", "ocr " + Picture("q005.png"), 0},
        {"nothing to read", "ocr " + blank, 1},
        {"no such file", "ocr " + dir.Path().string() + "/missing.png", 2},
        {"not a picture", "ocr " + notPicture, 2},
        {"no picture named", "ocr", 2},
        {"a count that is no number", "ocr --top x " + Picture("q005.png"), 2},
        {"two pictures", "ocr " + Picture("q005.png") + " " + Picture("q002.png"), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Result result = RunCli(row.args);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.out;
    }
}

// Every picture of the kept set through zhidu-cli ocr, two at a time: the first line listed must
// be the line the question was drawn from, for at least 95 of every 100 pictures.
TEST(OcrQuality, TheRightLineComesFirstForNineteenOfTwentyPictures) {
    std::ifstream expected(Picture("expected.tsv"));
    std::vector<std::pair<std::string, std::string>> set;
    for (std::string line; std::getline(expected, line);) {
        const std::size_t tab = line.find('\t');
        set.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    ASSERT_GE(set.size(), 100u);
    auto firstLine = [](const std::string& name) {
        const std::vector<std::string> lines = Lines(RunCli("ocr --top 1 " + Picture(name)).out);
        return lines.size() < 2 ? std::string() : lines[1].substr(lines[1].find('\t') + 1);
    };
    std::vector<std::string> listed(set.size());
    for (std::size_t i = 0; i < set.size(); i += 2) {
        std::future<std::string> second;
        if (i + 1 < set.size()) second = std::async(std::launch::async, firstLine, set[i + 1].first);
        listed[i] = firstLine(set[i].first);
        if (second.valid()) listed[i + 1] = second.get();
    }
    std::size_t right = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (listed[i] == set[i].second)
            ++right;
        else
            std::printf("%s: %s first, not %s\n", set[i].first.c_str(), listed[i].c_str(),
                        set[i].second.c_str());
    }
    const double rate = static_cast<double>(right) / static_cast<double>(set.size());
    std::printf("right line first: %zu of %zu (%.1f%%)\n", right, set.size(), 100 * rate);
    EXPECT_GE(rate, 0.95);
}

} // namespace
} // namespace zhidu
