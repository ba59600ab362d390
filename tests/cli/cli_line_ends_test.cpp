// zhidu-cli reads a file whose lines end with LF or a lone CR as it reads the same lines ended with
// CR LF, in each of its readers: the search's bank files (a GBK bank read in pieces or whole), the
// best match's bank, dedupe, stats and normalize.
#include "search/bank_parts.h"
#include "tests/cli/in_process_cli.h"
#include "tests/support/line_end_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::CliRun;
using test::RunInProcess;
using test::TempDir;

class CliLineEnds : public testing::Test {
  protected:
    std::string Write(const std::string& name, std::string_view bytes) const {
        return dir_.Write(name, bytes).string();
    }
    std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }

    // What the commands make of the bank `bank`: their outputs, printed or written, one after the other.
    std::string Outputs(const std::string& bank) {
        const std::string empty = Write("empty.txt", "");
        std::string all;
        const auto add = [&all](const CliRun& run) {
            all += std::to_string(run.exitCode) + run.out + run.err + "|";
        };
        add(RunInProcess({"search", "--gbk", "--main", bank, "--check", empty, ""}));
        add(RunInProcess({"search", "--gbk", "--main", empty, "--check", bank, ""}));
        add(RunInProcess({"search", "--gbk", "--main", bank, "--check", empty, "甲"}));
        add(RunInProcess({"match", "--gbk", "--main", bank, "--check", empty, "乙"}));
        add(RunInProcess({"dedupe", bank, Path("deduped.txt")}));
        add(RunInProcess({"normalize", bank, Path("normalized.txt")}));
        std::filesystem::create_directories(Path("stats"));
        add(RunInProcess({"stats", bank, Path("stats")}));
        for (const char* file : {"deduped.txt", "normalized.txt"})
            all += TempDir::Read(Path(file)) + "|";
        for (const auto& report : std::filesystem::directory_iterator(Path("stats")))
            all += TempDir::Read(report.path()) + "|";
        return all;
    }

    TempDir dir_;
};

TEST_F(CliLineEnds, EveryCommandReadsTheLinesOfAFileAsThoseLinesEndedWithCrLf) {
    for (const test::LineEndFile& file : test::LineEndFiles()) {
        SCOPED_TRACE(file.name);
        const std::string twin = Outputs(Write("twin.txt", JoinLines(file.lines)));
        EXPECT_EQ(Outputs(Write("file.txt", file.bytes)), twin);
        // The lines themselves, not only the same reading twice.
        RunInProcess({"normalize", Path("file.txt"), Path("normalized.txt")});
        EXPECT_EQ(TempDir::Read(Path("normalized.txt")), JoinLines(file.lines));
        EXPECT_EQ(
            RunInProcess({"search", "--gbk", "--main", Path("file.txt"), "--check", Path("empty.txt"), ""})
                .out,
            JoinLines(file.lines) +
                JoinLines({test::Gbk("总共") + std::to_string(file.lines.size()) + test::Gbk("道")}));
    }
}

// A GBK bank with CR LF is read in pieces of 64 KB; any other is read whole. Which it is depends on
// the whole text: an LF after the first piece counts, and a CR LF after a NUL that ends the text
// does not.
TEST_F(CliLineEnds, ALargeFileIsJudgedByTheLineEndsOfItsWholeText) {
    const std::string line = test::Gbk("甲【1】");
    const struct {
        const char* name;
        std::string bytes;
        std::size_t lines;
    } rows[] = {
        {"LF past the first piece", std::string(70000, 'X') + "\n" + line + "\n" + line, 3},
        {"LF, then CR LF after a NUL", line + "\n" + line + std::string("\0", 1) + "\r\n", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunInProcess({"search", "--gbk", "--main", Write("bank.txt", row.bytes), "--check",
                                         Write("empty.txt", ""), ""});
        EXPECT_TRUE(
            run.out.ends_with(JoinLines({test::Gbk("总共") + std::to_string(row.lines) + test::Gbk("道")})))
            << run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 40));
    }
}

// The piece reader's own judgement, pieces cut anywhere.
TEST(FileLineBreak, FindsTheLineEndOfTheWholeTextAcrossPieces) {
    const std::size_t piece = 64 * 1024;
    const struct {
        const char* name;
        std::string text;
        LineBreak lineBreak;
    } rows[] = {
        {"CR LF cut by a piece's end", std::string(piece - 1, 'x') + "\r\n" + "a\nb", LineBreak::CrLf},
        {"CR at a piece's end, LF later", std::string(piece - 1, 'x') + "\ra\nb", LineBreak::Lf},
        {"a lead byte at a piece's end and the NUL after it end the text",
         "a\n" + std::string(piece - 3, 'x') + "\xB0" + std::string("\0", 1) + "\r\n", LineBreak::Lf},
        {"NUL before the CR LF", "a\nb" + std::string("\0", 1) + "\r\n", LineBreak::Lf},
        {"CR alone, far on", std::string(3 * piece, 'x') + "\r", LineBreak::Cr},
        {"no line end", std::string(piece + 5, 'x'), LineBreak::CrLf},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string& text = row.text;
        const ReadAt read = [&text](std::size_t offset, char* into, std::size_t count) {
            const std::string_view bytes =
                std::string_view(text).substr(std::min(offset, text.size()), count);
            std::copy(bytes.begin(), bytes.end(), into);
            return bytes.size();
        };
        EXPECT_EQ(FileLineBreak(text.size(), read), row.lineBreak);
    }
}

} // namespace
} // namespace zhidu
