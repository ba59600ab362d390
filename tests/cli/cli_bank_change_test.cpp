// zhidu-cli match reads a GBK main-bank file again for the lines it prints: a file rewritten or cut
// between the scan and the print ends the command with 2 and says so, never with a line it did not
// score. The rewrite happens inside the program's own reads, right after the scan.
#include "platform/file_io.h"
#include "tests/cli/in_process_cli.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

namespace zhidu {
namespace {

using namespace std::string_literals;
using test::Gbk;
using test::RunInProcess;
using test::Utf8;

// Calls `change` once, before the first read after `scanned` bytes were read: once the file has been
// read for its kind (a prefix) and scanned whole, what follows reads the lines back.
class ChangeAfterScan : public FileIo {
  public:
    ChangeAfterScan(std::size_t scanned, std::function<void()> change)
        : scanned_(scanned), change_(std::move(change)) {}

    ssize_t ReadAt(int fd, char* into, std::size_t count, off_t offset) override {
        if (read_ >= scanned_ && change_) std::exchange(change_, nullptr)();
        const ssize_t r = FileIo::ReadAt(fd, into, count, offset);
        if (r > 0) read_ += static_cast<std::size_t>(r);
        return r;
    }

  private:
    std::size_t read_ = 0;
    std::size_t scanned_;
    std::function<void()> change_;
};

class CliBankChangeTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Two lines of the same length: swapped, each stands where the other stood.
    const std::string first = Gbk("床前明月光,下一句是什么?【疑是地上霜】\r\n");
    const std::string second = Gbk("春眠不觉晓,下一句是什么?【处处闻啼鸟】\r\n");
    const std::string bank = dir.Write("bank.txt", first + second).string();

    // Rewrites the bank in place (the same file, as a copy over it does), keeping its time of
    // change when `keepTime`: then only the lines' own bytes tell.
    std::function<void()> RewriteWith(std::string bytes, bool keepTime) const {
        return [this, bytes, keepTime] {
            struct stat before {};
            ASSERT_EQ(stat(bank.c_str(), &before), 0);
            dir.Write("bank.txt", bytes);
            if (!keepTime) return;
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, bank.c_str(), times, 0), 0);
        };
    }

    test::CliRun RunChanging(const std::vector<std::string>& args, std::string_view in,
                             std::function<void()> change) const {
        // The kind of the file is told from its first bytes (all of so small a file), its line ends
        // from its text (all of it again), then it is scanned.
        ChangeAfterScan io(3 * std::filesystem::file_size(bank), std::move(change));
        FileIo::Override inPlace(io);
        return RunInProcess(args, in);
    }
};

TEST_F(CliBankChangeTest, ALineThatIsNotTheOneScoredEndsTheCommand) {
    const std::string swapped = second + first;
    const struct {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"rewritten in place", RewriteWith(swapped, false)},
        {"rewritten in place, its time kept", RewriteWith(swapped, true)},
        {"cut short", RewriteWith(first.substr(0, 20), false)},
        {"cut short, its time kept", RewriteWith(first.substr(0, 20), true)},
        {"emptied", RewriteWith("", false)},
    };
    const std::string changed = "zhidu-cli: '" + bank + "' changed while it was read\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dir.Write("bank.txt", first + second);
        const test::CliRun one =
            RunChanging({"match", "--main", bank, "床前明月光,下一句是什么?"}, {}, row.change);
        EXPECT_EQ(one.exitCode, 2);
        EXPECT_EQ(one.err, changed);
        EXPECT_EQ(one.out, "");

        dir.Write("bank.txt", first + second);
        const test::CliRun batch =
            RunChanging({"match", "--batch", "--main", bank},
                        "床前明月光,下一句是什么?\0春眠不觉晓,下一句是什么?"s, row.change);
        EXPECT_EQ(batch.exitCode, 2);
        EXPECT_EQ(batch.err, changed);
        EXPECT_EQ(batch.out, "# error\n\n") << "no line of the changed file, and no later question answered";
    }
}

// stats and dedupe read a GBK bank more than once: a change after the first reading writes nothing.
TEST_F(CliBankChangeTest, StatsAndDedupeWriteNothingFromAFileThatChanged) {
    const std::string twice = first + first + second;
    const std::string out = dir.Write("out.txt", "old output").string();
    const std::string letters = (dir.Path() / Utf8(Gbk("重复字母表.txt"))).string();
    dir.Write(Utf8(Gbk("重复字母表.txt")), "old letters");
    const std::vector<std::vector<std::string>> commands = {{"dedupe", bank, out},
                                                            {"stats", bank, dir.Path().string()}};
    for (const bool keepTime : {false, true}) {
        for (const auto& args : commands) {
            // dedupe tells a change by the file's stamp alone: the passes that decide read it alike.
            if (args[0] == "dedupe" && keepTime) continue;
            SCOPED_TRACE(args[0] + (keepTime ? ", its time kept" : ""));
            dir.Write("bank.txt", twice);
            const test::CliRun run = RunChanging(args, {}, RewriteWith(second + first + first, keepTime));
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, "zhidu-cli: '" + bank + "' changed while it was read\n");
        }
    }
    EXPECT_EQ(test::TempDir::Read(out), "old output");
    EXPECT_EQ(test::TempDir::Read(letters), "old letters");
}

// The same file, unchanged, reads back as it was scanned; and a file replaced by another (an editor's
// save renames a new file over it) is still read as the file that was opened and scored.
TEST_F(CliBankChangeTest, AFileReplacedByANewOneIsStillTheOneRead) {
    const std::vector<std::string> args = {"match", "--main", bank, "床前明月光,下一句是什么?"};
    const std::string sure = "1.000\t床前明月光,下一句是什么?【疑是地上霜】\n";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        const test::CliRun run = RunChanging(args, {}, [&] {
            if (!replace) return;
            const std::filesystem::path other = dir.Write("new.txt", second + first);
            std::filesystem::rename(other, bank);
        });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, sure.size()), sure);
        EXPECT_EQ(run.err, "sure: 答案:疑是地上霜\n");
        dir.Write("bank.txt", first + second);
    }
}

// A printed line is one line, whatever line-end bytes of its own the bank line holds.
TEST_F(CliBankChangeTest, APrintedLineHoldsNoLineEnd) {
    dir.Write("bank.txt",
              Gbk("床前明月光,下一句\r是什么?【疑是地上霜】\r\n春眠不觉晓\n下一句是?【处处\r闻啼鸟】\r\n"));
    const test::CliRun run = RunInProcess({"match", "--main", bank, "春眠不觉晓下一句是?"});
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_search(line, std::regex("^[01]\\.[0-9]{3}\t"))) << line;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
}

// A line without 【 names no answer, however it is scored: the text before a lone 】 is no answer.
TEST_F(CliBankChangeTest, ALineWithoutAnOpeningMarkIsNeverASureAnswer) {
    for (const char* line : {"床前明月光,下一句是什么?疑是地上霜】", "床前明月光,下一句是什么?【】"}) {
        SCOPED_TRACE(line);
        dir.Write("bank.txt", Gbk(line) + "\r\n" + second);
        const test::CliRun run = RunInProcess({"match", "--main", bank, "床前明月光,下一句是什么?"});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "unsure: the best line holds no answer\n");
    }
}

} // namespace
} // namespace zhidu
