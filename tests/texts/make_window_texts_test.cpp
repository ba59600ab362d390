// The window texts' header as the build makes it from readable UTF-8 lines, and the lines it refuses.
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zhidu {
namespace {

// One run of the generator: its exit code, and the header's text only if an output file exists
// afterwards, so a refused source can be told from one that left a file behind.
struct Made {
    int exitCode;
    std::optional<std::string> header; // nullopt when no header was written
};

// Writes the source into a fresh temporary folder and runs the generator on it with the input and
// output paths, merging its error output into the captured output. The header is read back before
// returning, since the folder lasts only for this call.
Made MakeTexts(const std::string& source) {
    const test::TempDir folder;
    const std::filesystem::path input = folder.Write("texts.txt", source);
    const std::filesystem::path output = folder.Path() / "texts.h";
    const test::CommandResult run = test::RunCommand(std::string(ZHIDU_MAKE_WINDOW_TEXTS) + " " +
                                                     input.string() + " " + output.string() + " 2>&1");
    if (!std::filesystem::exists(output)) return {run.exitCode, std::nullopt};
    return {run.exitCode, test::TempDir::Read(output)};
}

TEST(MakeWindowTexts, GbkBytesWithTheReadableTextBesideThem) {
    // The source mixes CRLF and LF line ends, a comment line, a blank line, and quotes and a
    // backslash that need escaping. The expected header keeps the comment and the blank line, ends
    // every line with LF, and puts each text's readable line above it as a comment.
    const Made made = MakeTexts("# The captions.\r\n"
                                "kSave = 保存 1\r\n"
                                "\n"
                                "kFilter = \"*.txt\"|\\a\n");
    ASSERT_EQ(made.exitCode, 0);
    ASSERT_TRUE(made.header);
    // A hex digit after an escaped byte starts a new literal, so that it is not read as part of it.
    EXPECT_NE(made.header->find("// The captions.\n"
                                "// 保存 1\n"
                                "inline constexpr std::string_view kSave = \"\\xB1\\xA3\\xB4\\xE6 1\";\n"
                                "\n"
                                "// \"*.txt\"|\\a\n"
                                "inline constexpr std::string_view kFilter = \"\\\"*.txt\\\"|\\\\a\";\n"),
              std::string::npos)
        << *made.header;
    // The text ends in F2, two hex digits, so the expected header closes the literal after the
    // last escape and opens a second literal holding "F2".
    const Made digit = MakeTexts("kTab = 键F2\n");
    ASSERT_TRUE(digit.header);
    EXPECT_NE(digit.header->find("kTab = \"\\xBC\\xFC\" \"F2\";"), std::string::npos) << *digit.header;
}

TEST(MakeWindowTexts, RefusesWhatWouldNotBeTheTextShown) {
    const struct {
        const char* name;
        const char* source;
    } rows[] = {
        {"a character GBK cannot hold", "kOk = 好\nkSmile = 好\xF0\x9F\x98\x80\n"},
        {"bytes that are not UTF-8", "kBad = a\xFF\n"},
        {"a name given twice", "kA = 甲\nkA = 乙\n"},
        {"a line that is no text", "kA 甲\n"},
        {"a name that is no constant's", "a b = 甲\n"},
    };
    // Every row has one faulty line, and the first row's valid kOk line comes before it. Each must
    // end with a nonzero exit code and no header file at all, not a header cut short at the faulty
    // line.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Made made = MakeTexts(row.source);
        EXPECT_NE(made.exitCode, 0);
        EXPECT_FALSE(made.header) << "no header is written";
    }
}

} // namespace
} // namespace zhidu
