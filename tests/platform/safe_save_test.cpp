// Whole-file saves and reads that fail: each failure carries the system's reason, leaves the old
// files as they were and nothing else behind. The failures come from file calls that fail on
// purpose, so these run without root.
#include "platform/files.h"

#include "tests/platform/file_fixtures.h"
#include "tests/support/failing_file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace zhidu {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

std::size_t EntriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class SafeSaveTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    std::string path = folder / "bank.txt";
};

TEST_F(SafeSaveTest, AFailedSaveSaysWhyAndKeepsTheOldFileAlone) {
    struct Row {
        const char* name;
        std::function<void(test::FailingFileIo&)> fail;
        std::string reason;
    };
    const Row rows[] = {
        {"full disk at once", [](auto& io) { io.writesFailAfter = 0; }, "No space left on device"},
        {"full disk midway", [](auto& io) { io.writesFailAfter = 100000; }, "No space left on device"},
        {"disk error", [](auto& io) { io.writesFailAfter = 7, io.writeError = EIO; }, "Input/output error"},
        {"flush fails", [](auto& io) { io.syncsFailAfter = 0; }, "Input/output error"},
        {"new file cannot be made", [](auto& io) { io.opensFailAfter = 0; }, "Permission denied"},
        {"look-up fails: it may be a link", [](auto& io) { io.lookupsFailAfter = 0; }, "Input/output error"},
        {"naming fails", [](auto& io) { io.linksFailAfter = 0, io.linkError = EIO; }, "Input/output error"},
        {"close fails", [](auto& io) { io.closesFailAfter = 0; }, "Input/output error"},
        {"rename fails", [](auto& io) { io.renamesFailAfter = 0; }, "Input/output error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(path, "old");
        test::FailingFiles disk;
        row.fail(disk.calls);
        FileError error;
        EXPECT_FALSE(WriteFile(path, {std::string(300000, 'n')}, &error));
        EXPECT_EQ(error.Reason(), row.reason);
        EXPECT_EQ(ReadBytes(path), "old");
        EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "nothing left behind";
    }
}

// Contents made piece by piece: all of them land in the file; a writer that gives up midway, or a
// piece the disk refuses, leaves the old file alone and nothing behind.
TEST_F(SafeSaveTest, ContentsWrittenInPiecesLandWholeOrNotAtAll) {
    const auto pieces = [](int count, int giveUpAt) -> ContentsWriter {
        return [=](const PutBytes& put) {
            for (int i = 0; i < count; ++i) {
                if (i == giveUpAt || !put(std::string(100000, static_cast<char>('a' + i)))) return false;
            }
            return true;
        };
    };
    WriteBytes(path, "old");
    FileError error;
    EXPECT_TRUE(WriteFileFrom(path, pieces(3, -1), &error));
    EXPECT_EQ(ReadBytes(path),
              std::string(100000, 'a') + std::string(100000, 'b') + std::string(100000, 'c'));

    WriteBytes(path, "old");
    EXPECT_FALSE(WriteFileFrom(path, pieces(3, 2), &error));
    EXPECT_FALSE(error) << "the writer says why it gave up";
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    test::FailingFiles disk;
    disk.calls.writesFailAfter = 150000;
    EXPECT_FALSE(WriteFileFrom(path, pieces(3, -1), &error));
    EXPECT_EQ(error.Reason(), "No space left on device");
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// Once the new file is in place the save stands: a folder that cannot be flushed afterwards is a
// warning beside it, not a failure.
TEST_F(SafeSaveTest, AFolderThatCannotBeFlushedLeavesTheSaveWithAWarning) {
    WriteBytes(path, "old");
    test::FailingFiles disk;
    disk.calls.syncsFailAfter = 1; // the file's flush works, the folder's fails
    FileError error;
    EXPECT_TRUE(WriteFile(path, {"new"}, &error));
    EXPECT_EQ(error.code, EIO);
    EXPECT_EQ(SaveWarningMessage(path, error),
              "'" + path + "': written, but the folder could not be flushed (Input/output error)");
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// Without /proc an unnamed file has no path to be named by: the save writes it again under the
// staging name, as on a file system without unnamed files.
TEST_F(SafeSaveTest, WithoutProcTheSaveGoesThroughTheStagingName) {
    WriteBytes(path, "old");
    const std::string staging = folder / ".bank.txt.zhidu-save";
    test::FailingFiles noProc;
    noProc.calls.linksFailAfter = 0; // ENOENT, as /proc/self/fd/N gives without /proc
    bool writtenUnderStagingName = false;
    noProc.calls.afterWrite = [&](std::size_t) { writtenUnderStagingName |= fs::exists(staging); };
    FileError error;
    EXPECT_TRUE(WriteFile(path, {"new"}, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(noProc.calls.Links(), 1u) << "the unnamed file was tried first";
    EXPECT_TRUE(writtenUnderStagingName);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(SafeSaveTest, NamesThatCannotBeSavedSayWhy) {
    fs::create_directory(folder / "sub");
    struct Row {
        std::string name, reason;
    };
    const Row rows[] = {
        {"", "No such file or directory"},
        {folder / "missing/f.txt", "No such file or directory"},
        {folder / "sub", "Is a directory"},
        {folder / "*.txt", "a file name may not hold * or ?"},
        {folder / "a?.txt", "a file name may not hold * or ?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FileError error;
        EXPECT_FALSE(WriteFile(row.name, {"x"}, &error));
        EXPECT_EQ(error.Reason(), row.reason);
        EXPECT_EQ(FileFailureMessage("write", row.name, error),
                  "cannot write '" + row.name + "': " + row.reason);
    }
}

TEST_F(SafeSaveTest, AReadOnlyFolderRefusesAnUnprivilegedSave) {
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const int code = test::RunUnprivileged([&] {
        FileError error;
        return WriteFile(folder / "new.txt", {"x"}, &error) ? 0 : error.code;
    });
    chmod(folder.Path().c_str(), 0755);
    if (code < 0) GTEST_SKIP() << "cannot run a child process as user 65534";
    EXPECT_EQ(code, EACCES);
}

TEST_F(SafeSaveTest, WhatACrashLeftIsRemovedByTheNextSaveOfTheSameFile) {
    WriteBytes(path, "old");
    WriteBytes(folder / ".bank.txt.zhidu-save", std::string(4096, 'p')); // a killed save's staging file
    EXPECT_TRUE(WriteFile(path, {"new"}));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(SafeSaveTest, LinksStayLinksAndTheirFilesAreWritten) {
    fs::create_directory(folder / "real");
    WriteBytes(folder / "real/f.txt", "old");
    fs::create_symlink("real/f.txt", folder / "one.txt");
    fs::create_symlink("one.txt", folder / "two.txt");
    fs::create_symlink("real/new.txt", folder / "dangling.txt");

    EXPECT_TRUE(WriteFile(folder / "two.txt", {"through two links"}));
    EXPECT_TRUE(WriteFile(folder / "dangling.txt", {"made through the link"}));
    EXPECT_TRUE(fs::is_symlink(folder / "one.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "two.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(ReadBytes(folder / "real/f.txt"), "through two links");
    EXPECT_EQ(ReadBytes(folder / "real/new.txt"), "made through the link");
}

// In a sticky folder that anyone may write, a link is followed only when it is the saver's or the
// folder owner's, as the kernel's protected_symlinks rule has it: a link another user planted there
// cannot aim a save at one of the saver's files.
TEST_F(SafeSaveTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make links owned by other users";
    constexpr uid_t kOther = 65534;
    const std::string victim = folder / "victim.txt";
    const std::string shared = folder / "shared";
    const std::string link = shared + "/out.txt";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    struct Row {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    };
    const Row rows[] = {
        {"another user's link in a shared sticky folder", 01777, 0, kOther, false},
        {"the saver's own link", 01777, 0, 0, true},
        {"the folder owner's link", 01777, kOther, kOther, true},
        {"a shared folder that is not sticky", 0777, 0, kOther, true},
        {"a sticky folder that is not shared", 01775, 0, kOther, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(victim, "precious");
        ASSERT_EQ(chown(shared.c_str(), row.folderOwner, row.folderOwner), 0);
        ASSERT_EQ(chmod(shared.c_str(), row.folderMode), 0);
        fs::remove(link);
        fs::create_symlink(victim, link);
        ASSERT_EQ(lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        FileError error;
        EXPECT_EQ(WriteFile(link, {"planted"}, &error), row.followed);
        EXPECT_EQ(ReadBytes(victim), row.followed ? "planted" : "precious");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(error.Reason(),
                  row.followed ? "Success" : "a link in a shared folder owned by another user");
    }
}

TEST_F(SafeSaveTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    const mode_t mask = umask(027);
    EXPECT_TRUE(WriteFile(path, {"new"}));
    EXPECT_EQ(umask(mask), 027) << "the save left the process's umask alone";
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    EXPECT_TRUE(WriteFile(path, {"newer"}));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

// A user who may write a file of somebody else's (in a folder open to all) cannot give the new file
// that owner: the save is refused rather than the file handed over to the user.
TEST_F(SafeSaveTest, AnOwnerThatCannotBeKeptRefusesTheSave) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file owned by another user";
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const int code = test::RunUnprivileged([&] {
        FileError error;
        return WriteFile(path, {"new"}, &error) ? 0 : error.code;
    });
    if (code < 0) GTEST_SKIP() << "cannot run a child process as user 65534";
    EXPECT_EQ(code, EPERM);
    EXPECT_EQ(ReadBytes(path), "old");
}

TEST_F(SafeSaveTest, TwoFilesSavedAsOneAreBothNewOrBothOld) {
    const std::string other = folder / "groups.txt";
    WriteBytes(path, "old letters");
    WriteBytes(other, "old groups");
    {
        test::FailingFiles disk;
        disk.calls.writesFailAfter = 11; // the first file is written whole, the second is not
        FileError error;
        EXPECT_FALSE(WriteFiles({{path, "new letters"}, {other, "new groups"}}, &error));
        EXPECT_EQ(error.code, ENOSPC);
    }
    EXPECT_EQ(ReadBytes(path), "old letters");
    EXPECT_EQ(ReadBytes(other), "old groups");
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);

    EXPECT_TRUE(WriteFiles({{path, "new letters"}, {other, "new groups"}}));
    EXPECT_EQ(ReadBytes(path), "new letters");
    EXPECT_EQ(ReadBytes(other), "new groups");
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);

    {
        test::FailingFiles disk;
        disk.calls.renamesFailAfter = 0; // the first file cannot be put in place, the second could
        disk.calls.renamesThatFail = 1;
        FileError error;
        EXPECT_FALSE(WriteFiles({{path, "newer letters"}, {other, "newer groups"}}, &error));
        EXPECT_EQ(error.code, EIO);
    }
    EXPECT_EQ(ReadBytes(path), "new letters");
    EXPECT_EQ(ReadBytes(other), "new groups") << "the renames stop at the first that fails";
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST_F(SafeSaveTest, AReadThatFailsIsAFailureNotAnEmptyFile) {
    WriteBytes(path, std::string(600000, 'x'));
    for (const std::size_t after : {std::size_t{0}, std::size_t{300000}}) {
        SCOPED_TRACE(after);
        const FileNumber file = OpenFile(path, OpenMode::Read);
        test::FailingFiles disk;
        disk.calls.readsFailAfter = after;
        FileError textError;
        EXPECT_EQ(ReadText(file, std::nullopt, &textError), "");
        EXPECT_EQ(textError.Reason(), "Input/output error");
        ASSERT_TRUE(SeekToStart(file));
        FileError rawError;
        EXPECT_EQ(ReadRawBytes(file, &rawError), std::nullopt);
        EXPECT_EQ(rawError.code, EIO);
        CloseFile(file);
    }
}

// The text ends at the first NUL, and nothing after it is read: a huge file that holds little
// text before its NULs (a sparse file) reads as fast as its text.
TEST_F(SafeSaveTest, ReadingStopsAtTheEndOfTheText) {
    WriteBytes(path, "ab" + std::string(1, '\0') + std::string(2 << 20, 'x'));
    const FileNumber file = OpenFile(path, OpenMode::Read);
    test::FailingFiles disk;
    disk.calls.readsFailAfter = 1 << 20; // a read past the first MB would fail
    FileError error;
    EXPECT_EQ(ReadText(file, std::nullopt, &error), "ab");
    EXPECT_FALSE(error);
    CloseFile(file);
}

TEST_F(SafeSaveTest, AFileTooLargeForMemoryIsAFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stops the process on such a request";
#endif
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{1} << 42), 0) << "a sparse file of 4 TB";
    close(fd);
    const FileNumber file = OpenFile(path, OpenMode::Read);
    FileError error;
    EXPECT_EQ(ReadRawBytes(file, &error), std::nullopt);
    EXPECT_EQ(error.code, ENOMEM);
    CloseFile(file);
}

} // namespace
} // namespace zhidu
