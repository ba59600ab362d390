/*
 * Tests the files that the record functions write into the run folder: the saved main bank, the
 * error record, the usage record and each run's new entry log. Each test gets a fresh TempDir and
 * passes its path, ending in a slash, as the folder. Record file names are GBK, so they are
 * converted to UTF-8 to reach the file system. A folder that does not exist and injected look-up
 * errors check that each writer reports failure. They also check that the look-up errors leave
 * existing files as they were.
 */
#include "commands/record_files.h"

#include "tests/support/failing_file_io.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/temp_dir.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zhidu {
namespace {

using test::Gbk;
using test::TempDir;

class RecordFiles : public testing::Test {
  protected:
    std::string RunDirectory() const { return dir.Path().string() + "/"; }
    // File names are given in GBK, as the texts constants hold them, and converted to UTF-8 to
    // find the file.
    std::string Read(std::string_view gbkName) const {
        return TempDir::Read(dir.Path() / test::Utf8(gbkName));
    }

    TempDir dir;
};

const std::string kMissingFolder = "/nonexistent-zhidu-folder/";

TEST_F(RecordFiles, SaveMainBankWritesEveryLineWithCrLf) {
    Bank bank;
    bank.Assign({Gbk("问【答】"), "", "X"});
    ASSERT_TRUE(SaveMainBank(bank, RunDirectory()));
    // Every line ends in CR LF, the empty middle line included.
    EXPECT_EQ(Read(texts::kSavedBankFile), Gbk("问【答】") + "\r\n\r\nX\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "修改过的题库.txt"));
    bank.Clear();
    ASSERT_TRUE(SaveMainBank(bank, RunDirectory()));
    // An empty bank writes an empty file, not a lone CR LF.
    EXPECT_EQ(Read(texts::kSavedBankFile), "");
    EXPECT_FALSE(SaveMainBank(bank, kMissingFolder));
}

TEST_F(RecordFiles, ErrorRecordsComeNewestFirst) {
    for (const char* text : {"A", "B", "C"})
        ASSERT_TRUE(RecordError(RunDirectory(), text));
    // Each new error goes before the earlier ones, so the file reads newest first.
    EXPECT_EQ(Read(texts::kErrorRecordFile), "C\r\nB\r\nA\r\n");
    EXPECT_FALSE(RecordError(kMissingFolder, "A"));
}

TEST_F(RecordFiles, UsageRecordsOnePerPinyinKey) {
    // Usage is keyed by the processed text's initials. The repeat is refused, and so is 种过, whose
    // key ZG equals that of 中国.
    EXPECT_EQ(RecordUsage(RunDirectory(), Gbk("“中国a”=“b”")), UsageRecord::Added);
    EXPECT_EQ(RecordUsage(RunDirectory(), Gbk("“中国a”=“b”")), UsageRecord::Refused);
    EXPECT_EQ(RecordUsage(RunDirectory(), Gbk("种过")), UsageRecord::Refused); // same initials ZG
    // The stored line is the symbol-processed form: the quoted pair becomes a question with its
    // answer in 【】, and letters are upper-cased.
    EXPECT_EQ(Read(texts::kUsageRecordFile), Gbk("中国A【B】") + "\r\n");
    EXPECT_EQ(RecordUsage(kMissingFolder, "X"), UsageRecord::Failed);
}

TEST_F(RecordFiles, BytesBehindAnEndOfFileMarkAreKept) {
    const std::string tail = std::string("\x1A", 1) + "OLD-BYTES-BEHIND-THE-MARK";
    dir.Write(test::Utf8(texts::kErrorRecordFile), "A\r\n" + tail);
    ASSERT_TRUE(RecordError(RunDirectory(), "B"));
    // The error record keeps everything from the \x1A mark on, after the new line.
    EXPECT_EQ(Read(texts::kErrorRecordFile), "B\r\nA\r\n" + tail);
    // A usage record is written where reading stopped, over the bytes there.
    dir.Write(test::Utf8(texts::kUsageRecordFile), Gbk("中\r\n") + tail);
    EXPECT_EQ(RecordUsage(RunDirectory(), Gbk("国")), UsageRecord::Added);
    // The usage record overwrote 4 bytes from the mark on: 国 is 2 bytes in GBK, plus CR LF. That
    // is why only tail.substr(4) is left.
    EXPECT_EQ(Read(texts::kUsageRecordFile), Gbk("中\r\n国\r\n") + tail.substr(4));
}

// A file whose look-up fails (a disk error, a stale network handle) may well be there: it is never
// taken for a missing one, so no record file is replaced by the new line alone and no log name is
// taken for free.
TEST_F(RecordFiles, ALookUpThatFailsIsAFailureNotAMissingFile) {
    dir.Write(test::Utf8(texts::kErrorRecordFile), "old error\r\n");
    dir.Write(test::Utf8(texts::kUsageRecordFile), "old usage\r\n");
    // Each error code is injected in turn as the look-up failure. Every writer must report that
    // code in FileError and write nothing.
    for (const int code : {EIO, EOVERFLOW, ESTALE}) {
        SCOPED_TRACE(code);
        test::FailingFiles disk;
        disk.calls.lookupsFailAfter = 0;
        disk.calls.lookupError = code;
        FileError error;
        EXPECT_FALSE(RecordError(RunDirectory(), "A", &error));
        EXPECT_EQ(error.code, code);
        error = {};
        EXPECT_EQ(RecordUsage(RunDirectory(), "B", &error), UsageRecord::Failed);
        EXPECT_EQ(error.code, code);
        NewEntryLog log;
        log.Write(RunDirectory(), "C");
        // An empty FileName shows that the log took no name for itself.
        EXPECT_EQ(log.FileName(), "");
    }
    EXPECT_EQ(Read(texts::kErrorRecordFile), "old error\r\n");
    EXPECT_EQ(Read(texts::kUsageRecordFile), "old usage\r\n");
    // Only the two record files written above are left in the folder.
    const auto files = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    EXPECT_EQ(files, 2) << "no log was made";
}

TEST_F(RecordFiles, EmptyUsageTextIsRecordedOnce) {
    EXPECT_EQ(RecordUsage(RunDirectory(), ""), UsageRecord::Added);
    // The empty text is stored as a lone CR LF.
    EXPECT_EQ(Read(texts::kUsageRecordFile), "\r\n");
    EXPECT_EQ(RecordUsage(RunDirectory(), "ABC"), UsageRecord::Refused); // its key is empty too
}

TEST_F(RecordFiles, NewEntryLogHoldsTheRunsEntriesInOrder) {
    {
        NewEntryLog log;
        log.Write(RunDirectory(), "A");
        log.Write(RunDirectory(), "B");
        // The GBK prefix is 2 bytes per character where UTF-8 uses 3: 15 / 3 * 2 = 10. Five digits
        // and .txt add 9, giving 19.
        ASSERT_EQ(log.FileName().size(), std::string("新录入题目").size() / 3 * 2 + 9);
        EXPECT_EQ(Read(log.FileName()), "A\r\nB\r\n");
    }
    NewEntryLog failing;
    failing.Write(kMissingFolder, "A"); // a log that cannot be created: the entry is not logged
    // A second Write to the same missing folder must also go through without logging.
    failing.Write(kMissingFolder, "B");
}

TEST_F(RecordFiles, NewEntryLogNeverEmptiesAnEarlierRunsLog) {
    // Every name but one is taken by an earlier run's log.
    const std::string prefix = "新录入题目";
    // Every five-digit number but 54321 is taken, so the log can only get 54321.
    for (int n = 10000; n <= 99999; ++n) {
        if (n != 54321) std::ofstream(dir.Path() / (prefix + std::to_string(n) + ".txt")) << "old";
    }
    NewEntryLog log;
    log.Write(RunDirectory(), "NEW");
    EXPECT_EQ(log.FileName(), Gbk(prefix + "54321.txt"));
    EXPECT_EQ(TempDir::Read(dir.Path() / (prefix + "54321.txt")), "NEW\r\n");
    // An earlier run's log keeps its content.
    EXPECT_EQ(TempDir::Read(dir.Path() / (prefix + "10000.txt")), "old");
}

} // namespace
} // namespace zhidu
