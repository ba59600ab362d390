// The services that take a file name: the existence test and the atomic whole-file write.
#include "platform/files.h"

#include "tests/platform/file_fixtures.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

namespace zhidu {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Everything in the folder but the given names: leftovers of a save.
std::vector<std::string> Others(const std::string& folder, std::initializer_list<std::string> known) {
    std::vector<std::string> others;
    // directory_iterator never yields "." or "..", so only real leftovers are returned.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

class WholeFileTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
};

TEST_F(WholeFileTest, WriteFileCreatesReplacesAndEmpties) {
    const std::string path = folder / "f.txt";
    EXPECT_TRUE(WriteFile(path, {EmptyBytes(0)}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0U);

    // The pieces are joined in order, empty ones add nothing, and the NUL is kept: "ab" + "" +
    // "c\0d" gives the 5 bytes "abc\0d"; the length argument is needed so the literal does not
    // stop at its NUL.
    EXPECT_TRUE(WriteFile(path, {"ab", "", std::string("c\0d", 3)}));
    EXPECT_EQ(ReadBytes(path), std::string("abc\0d", 5));

    EXPECT_TRUE(WriteFile(path, {EmptyBytes(0)}));
    EXPECT_EQ(fs::file_size(path), 0U);
    // Three writes and no temporary file left over.
    EXPECT_TRUE(Others(folder.Path(), {"f.txt"}).empty());

    // An empty name, a pattern and a missing folder are all refused.
    EXPECT_FALSE(WriteFile("", {"x"}));
    EXPECT_FALSE(WriteFile(folder / "*.txt", {"x"}));
    EXPECT_FALSE(WriteFile(folder / "missing/f.txt", {"x"}));
}

TEST_F(WholeFileTest, WriteFileFailsOnAFileTheProgramHoldsOrAFolder) {
    const std::string path = folder / "held.txt";
    WriteBytes(path, "old");
    for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
        const FileNumber held = OpenFile(path, mode);
        ASSERT_GT(held, 0);
        // While the program holds the file open in either mode, the write is refused and the
        // contents stay.
        EXPECT_FALSE(WriteFile(path, {"new"}));
        EXPECT_EQ(ReadBytes(path), "old");
        EXPECT_EQ(ReadText(held), "old") << "the holder still reads its file";
        CloseFile(held);
    }
    // Once closed, the same write succeeds.
    EXPECT_TRUE(WriteFile(path, {"new"}));
    EXPECT_EQ(ReadBytes(path), "new");

    fs::create_directory(folder / "sub");
    EXPECT_FALSE(WriteFile(folder / "sub", {"x"}));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST_F(WholeFileTest, WriteFileKeepsPermissionsAndLinks) {
    const std::string path = folder / "f.txt";
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(WriteFile(path, {"new"}));
    // Masking with perms::all compares just the mode bits: 0640 survives the replacement.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    fs::create_symlink("f.txt", folder / "link.txt");
    EXPECT_TRUE(WriteFile(folder / "link.txt", {"through the link"}));
    // The link stays a link, and its target gets the new contents.
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(ReadBytes(path), "through the link");
}

TEST_F(WholeFileTest, FullDiskLeavesTheOldFileWhole) {
    // 64 KiB in all: the 20 KiB old file and a 100 KiB new one do not fit side by side, while 20 +
    // 30 = 50 KiB does, which the last line relies on.
    test::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs (needs root)";
    const std::string path = disk / "bank.txt";
    const std::string old(20 * 1024, 'o');
    WriteBytes(path, old);
    EXPECT_FALSE(WriteFile(path, {std::string(100 * 1024, 'n')}));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(Others(fs::path(path).parent_path().string(), {"bank.txt"}).empty())
        << "temporary file removed";
    EXPECT_TRUE(WriteFile(path, {std::string(30 * 1024, 'n')})) << "the disk has room again";
}

// The writer tells through a pipe when its new file holds some bytes, and is killed then: the old
// file stays whole and no part of the new one is left behind under any name.
TEST_F(WholeFileTest, KilledInTheMiddleOfAWriteLeavesTheOldFileWholeAndNothingElse) {
    const std::string path = folder / "bank.txt";
    std::string old;
    // About 1 MiB of numbered CRLF lines.
    for (int i = 0; old.size() < 1024 * 1024; ++i)
        old += "line " + std::to_string(i) + "\r\n";
    WriteBytes(path, old);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::FailingFiles disk;
        // Used only in the child: after each write it signals the parent through the pipe and then
        // pauses for good, so the child stops with part of the new file written.
        disk.calls.afterWrite = [&](std::size_t) {
            (void)!write(pipeEnds[1], "w", 1);
            pause();
        };
        // Asks for 64 MiB so the write is far from done when the child stops; the exit code is not
        // read, since the child is killed.
        _exit(WriteFile(path, {std::string(64 << 20, 'n')}) ? 0 : 1);
    }
    char signal = 0;
    // Blocks until the child has written some bytes.
    ASSERT_EQ(read(pipeEnds[0], &signal, 1), 1);
    // SIGKILL runs no cleanup in the child, so anything left on disk stays.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer was killed before it finished";
    EXPECT_EQ(ReadBytes(path), old);
    // No part of the new file is left under any name.
    EXPECT_TRUE(Others(folder.Path(), {"bank.txt"}).empty());
}

TEST_F(WholeFileTest, FileExistsFindsFilesFoldersAndPatterns) {
    WriteBytes(folder / "a.txt", "");
    WriteBytes(folder / "noext", "");
    // The file is created with a UTF-8 name; the last rows look it up by its GBK name.
    WriteBytes((fs::path(folder.Path()) / u8"中.txt").string(), "");
    fs::create_directory(folder / "sub");
    constexpr Existence yes = Existence::Exists, no = Existence::Missing;
    struct Row {
        std::string name;
        Existence found;
    };
    // Patterns are matched case by case: '*' spans any run of characters, '?' exactly one, and
    // case counts.
    const Row rows[] = {
        {folder / "a.txt", yes},
        {folder / "sub", yes},
        {folder / "sub/", yes},
        {folder / "b.txt", no},
        {folder / "a.txt/b.txt", no}, // a file where a folder is due
        {"", no},
        {folder / "*.txt", yes},
        {folder / "*.TXT", no},
        {folder / "*.doc", no},
        {folder / "?.txt", yes},
        {folder / "??.txt", no},
        {folder / "n*t", yes},
        {folder / "*.*", yes},
        {folder / "missing/*.txt", no},
        {folder.Path() + "/" + test::Gbk("中.txt"), yes},
        {folder.Path() + "/" + test::Gbk("中*"), yes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FileError error;
        EXPECT_EQ(FileExists(row.name, error), row.found);
        // A clear answer, found or missing, comes with no error.
        EXPECT_FALSE(error);
    }
    fs::remove(folder / "a.txt");
    fs::remove(fs::path(folder.Path()) / u8"中.txt");
    FileError error;
    // With both .txt files gone, only sub and noext remain, and neither matches.
    EXPECT_EQ(FileExists(folder / "*.txt", error), no);
}

// Only a look-up that says nothing is there means a missing file: a disk error, a name too long or
// a folder that cannot be searched leaves the answer unknown, with the reason.
TEST_F(WholeFileTest, FileExistsTellsAFailedLookUpFromAMissingFile) {
    WriteBytes(folder / "a.txt", "");
    // One character over the longest file name allowed.
    const std::string tooLong = folder / std::string(NAME_MAX + 1, 'x');
    struct Row {
        std::string name;
        int lookupError; // 0: the system's own look-up
        std::string reason;
    };
    const Row rows[] = {
        {folder / "a.txt", EIO, "Input/output error"},
        {folder / "b.txt", EIO, "Input/output error"},
        {folder / "a.txt", EOVERFLOW, "Value too large for defined data type"},
        {folder / "b.txt", ESTALE, "Stale file handle"},
        {tooLong, 0, "File name too long"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        test::FailingFiles disk;
        if (row.lookupError != 0) disk.calls.lookupsFailAfter = 0, disk.calls.lookupError = row.lookupError;
        FileError error;
        // The present a.txt and the missing b.txt both give Unknown under an injected error, so
        // the answer does not depend on what is on disk.
        EXPECT_EQ(FileExists(row.name, error), Existence::Unknown);
        EXPECT_EQ(error.Reason(), row.reason);
    }
    // Root ignores this mode, so the check runs as an unprivileged child.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0), 0); // a folder that a normal user cannot search
    const int code = test::RunUnprivileged([&] {
        FileError file, pattern;
        const bool unknown = FileExists(folder / "a.txt", file) == Existence::Unknown &&
                             FileExists(folder / "*.txt", pattern) == Existence::Unknown;
        // The shared error code comes back as the child's exit status: EACCES when both look-ups
        // were Unknown for the same reason, otherwise 0.
        return unknown && file.code == pattern.code ? file.code : 0;
    });
    // Restored so the folder can be listed and removed afterwards.
    chmod(folder.Path().c_str(), 0755);
    if (code < 0) GTEST_SKIP() << "cannot run a child process as user 65534";
    EXPECT_EQ(code, EACCES);
}

TEST_F(WholeFileTest, WriteFileRefusesAReadOnlyFileForAnUnprivilegedUser) {
    const std::string path = folder / "ro.txt";
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Anyone may create files in the folder, so a refusal can only come from the file's own
    // read-only mode.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    const int result = test::RunUnprivileged([&] { return WriteFile(path, {"new"}) ? 1 : 0; });
    if (result < 0) GTEST_SKIP() << "cannot run a child process as user 65534";
    // 0 means WriteFile refused.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(path), "old");
}

TEST_F(WholeFileTest, GbkNameOnDisk) {
    const std::string name = folder.Path() + "/" + test::Gbk("修改过的题库.txt");
    EXPECT_TRUE(WriteFile(name, {test::Gbk("题【答】\r\n")}));
    const fs::path onDisk = fs::path(folder.Path()) / u8"修改过的题库.txt";
    // The name is stored as UTF-8 on disk, while the contents stay GBK bytes, unconverted.
    EXPECT_EQ(ReadBytes(onDisk.string()), test::Gbk("题【答】\r\n"));
    FileError error;
    EXPECT_EQ(FileExists(name, error), Existence::Exists);
}

} // namespace
} // namespace zhidu
