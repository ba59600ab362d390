// zhidu-cli's commands run in the test process with file calls that fail on purpose: a file that
// cannot be read is never taken for an empty one, and nothing is written from it.
#include "tests/cli/in_process_cli.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace zhidu {
namespace {

using test::CliRun;
using test::RunInProcess;

class CliFailuresTest : public ::testing::Test {
  protected:
    // Each test gets a fresh temp folder holding a GBK bank and an output file whose "old output"
    // text must still be there after a failed command, showing that nothing was written.
    test::TempDir dir;
    // The bank holds the same line twice, so searching 床前 below finds two lines and normalize
    // leaves the bytes as they were.
    std::string bank =
        dir.Write("bank.txt", test::Gbk("床前明月光【疑是地上霜】\r\n床前明月光【疑是地上霜】\r\n")).string();
    std::string out = dir.Write("out.txt", "old output").string();
    // Names a file inside the temp folder without creating it.
    std::string Path(const char* name) const { return (dir.Path() / name).string(); }
};

TEST_F(CliFailuresTest, EveryCommandStopsOnAReadFailureAndWritesNothing) {
    // A report left from an earlier run; the final check shows that stats did not overwrite it
    // when its read failed.
    std::filesystem::create_directory(dir.Path() / "reports");
    dir.Write("reports/" + test::Utf8(test::Gbk("重复字母表.txt")), "old letters");
    const std::vector<std::vector<std::string>> commands = {
        {"normalize", bank, out},         {"dedupe", bank, out},
        {"stats", bank, Path("reports")}, {"search", "--main", bank, "CQ"},
        {"search", "--main", bank, ""},   {"search", "--check", bank, "CQ"},
        {"match", "--main", bank, "CQ"},  {"match", "--check", bank, "CQ"},
    };
    // 0 and 10 set the failure at two different points of the reading; both must end every command
    // the same way.
    for (const std::size_t after : {std::size_t{0}, std::size_t{10}}) {
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0] + " " + args[1] + " after " + std::to_string(after));
            // A new FailingFiles for each run, so the failure count set below starts over for
            // every command.
            test::FailingFiles disk;
            disk.calls.readsFailAfter = after;
            const CliRun run = RunInProcess(args);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_NE(run.err.find("cannot read '" + bank + "': Input/output error"), std::string::npos)
                << run.err;
            // Neither a search count nor a match verdict may appear on stdout after a read
            // failure.
            EXPECT_EQ(run.out.find("总共"), std::string::npos) << "no count printed";
            EXPECT_EQ(run.out.find("sure"), std::string::npos) << "no verdict printed";
        }
    }
    // All 16 runs, 8 commands at 2 failure points each, left both older files untouched.
    EXPECT_EQ(test::TempDir::Read(out), "old output");
    EXPECT_EQ(test::TempDir::Read(Path("reports/") + test::Utf8(test::Gbk("重复字母表.txt"))), "old letters");
}

// The picture's own read fails: the system's reason is named, never "not a picture".
TEST_F(CliFailuresTest, APictureThatCannotBeReadNamesTheSystemsReason) {
    for (const std::size_t after : {std::size_t{0}, std::size_t{10}}) {
        SCOPED_TRACE(after);
        test::FailingFiles disk;
        disk.calls.readsFailAfter = after;
        const CliRun run = RunInProcess({"ocr", bank});
        EXPECT_EQ(run.exitCode, 2);
        // The whole error stream is this one line: the picture's path and the system's own error
        // text.
        EXPECT_EQ(run.err, "zhidu-cli: cannot read the picture '" + bank + "': Input/output error\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CliFailuresTest, WriteFailuresNameTheReason) {
    test::FailingFiles disk;
    // One FailingFiles serves both commands, so writes fail for both.
    disk.calls.writesFailAfter = 5;
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"normalize", bank, out}, {"stats", bank, Path(".")}}) {
        SCOPED_TRACE(args[0]);
        const CliRun run = RunInProcess(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    }
    // Only normalize writes to `out`; its failed write must not replace the old content.
    EXPECT_EQ(test::TempDir::Read(out), "old output");
}

// The output is in place when only its folder could not be flushed: the command stands, and warns.
TEST_F(CliFailuresTest, AnOutputWhoseFolderCannotBeFlushedStandsWithAWarning) {
    test::FailingFiles disk;
    disk.calls.syncsFailAfter = 1; // the file's flush works, the folder's fails
    const CliRun run = RunInProcess({"normalize", bank, out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "zhidu-cli: '" + out +
                           "': written, but the folder could not be flushed (Input/output error)\n");
    // The bank is already in normal form, so the output file holds the bank's bytes unchanged.
    EXPECT_EQ(test::TempDir::Read(out),
              test::Gbk("床前明月光【疑是地上霜】\r\n床前明月光【疑是地上霜】\r\n"));
}

TEST_F(CliFailuresTest, NamesThatNoFileCanHaveAreRefusedWithTheReason) {
    struct Row {
        std::string name, reason;
    };
    // Each name is given to normalize as its input, and the refusal is reported as a failure to
    // read, followed by the reason.
    const Row rows[] = {
        {Path("a?.txt"), "a file name may not hold * or ?"},
        {Path("a*.txt"), "a file name may not hold * or ?"},
        {Path("题😀.txt"), "the name holds characters GBK cannot hold"},
        {Path("missing.txt"), "No such file or directory"},
        {dir.Path().string(), "Is a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunInProcess({"normalize", row.name, out});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "zhidu-cli: cannot read '" + row.name + "': " + row.reason + "\n");
    }
}

TEST_F(CliFailuresTest, AnEndMarkInAnInputFileIsNamedWithItsOffset) {
    // Offsets: a=0, b=1, CR=2, LF=3, c=4, d=5, so the 0x1A byte sits at byte 6 and "ef" after it
    // is never read.
    const std::string cut = dir.Write("cut.txt", std::string("ab\r\ncd\x1A"
                                                             "ef\r\n"))
                                .string();
    // match finds the line CD, which names no answer: unsure.
    const std::pair<std::vector<std::string>, int> runs[] = {{{"normalize", cut, out}, 0},
                                                             {{"search", "--main", cut, "CD"}, 0},
                                                             {{"match", "--main", cut, "CD"}, 3}};
    // search and normalize go on after the warning (exit 0); match exits 3.
    for (const auto& [args, exitCode] : runs) {
        SCOPED_TRACE(args[0]);
        const CliRun run = RunInProcess(args);
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_NE(run.err.find(cut + ": a NUL or 0x1A byte at byte 6 ends the text"), std::string::npos)
            << run.err;
    }
    // normalize keeps only the text before the mark and ends the cut line "cd" with CR LF.
    EXPECT_EQ(test::TempDir::Read(out), "ab\r\ncd\r\n");
}

TEST_F(CliFailuresTest, CharactersGbkCannotHoldAreLeftOutOfTheSearchTextWithAWarning) {
    // The emoji is dropped and 床前 is searched, which is why both bank lines are printed.
    const CliRun run = RunInProcess({"search", "--main", bank, "床😀前"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "床前明月光【疑是地上霜】\n床前明月光【疑是地上霜】\n总共2道\n");
    EXPECT_NE(run.err.find("1 characters GBK cannot hold were left out"), std::string::npos) << run.err;
}

} // namespace
} // namespace zhidu
