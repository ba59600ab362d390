// The numbered open files on real files: modes, sharing, read rules and positions, writes, inserts.
#include "platform/files.h"
#include "platform/owned_file.h"

#include "tests/platform/file_fixtures.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <thread>

namespace zhidu {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Each test gets its own temporary folder, and File is the way tests put bytes on disk in it
// before opening them.
class FilesTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    // Writes the bytes under the given name and returns the full path; the row loops call it with
    // the default name every time and rely on "f.bin" then holding only that row's bytes.
    std::string File(const std::string& bytes, const std::string& name = "f.bin") {
        WriteBytes(folder / name, bytes);
        return folder / name;
    }
};

// ReadText stops before NUL and 0x1A, but not inside a double-byte character; where it stops is
// shown by writing one byte at the position it leaves.
TEST_F(FilesTest, ReadTextStopsAtNulAndEndMarkOnCharacterBoundaries) {
    // afterWrite is the file once "Z" is written where ReadText left the position. For "lead byte
    // before nul" (a D6 00 b) the text is only "a", yet Z replaces the NUL and gives a D6 Z b: the
    // dropped lead byte was still consumed.
    struct Row {
        const char* name;
        std::string bytes;
        std::string text;
        std::string afterWrite;
    };
    const Row rows[] = {
        {"empty file", "", "", "Z"},
        {"end mark",
         std::string("ab\x1A"
                     "c",
                     4),
         "ab", std::string("abZc")},
        {"nul", std::string("a\0b", 3), "a", "aZb"},
        {"lead byte before nul", std::string("a\xD6\0b", 4), "a", std::string("a\xD6Zb")},
        {"end mark as trail byte",
         "\xD6\x1A"
         "b",
         "\xD6\x1A"
         "b",
         "\xD6\x1A"
         "bZ"},
        {"nul as first byte", std::string("\0ab", 3), "", "Zab"},
        {"lone lead byte at the end", "a\xD6", "a\xD6", "a\xD6Z"},
        {"plain text", "abc\r\n", "abc\r\n", "abc\r\nZ"},
    };
    // Each row reopens a fresh file, so positions and content from the row before cannot leak in.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = File(row.bytes);
        const FileNumber f = OpenFile(path);
        ASSERT_GT(f, 0);
        EXPECT_EQ(ReadText(f), row.text);
        // The write goes to the position the read stopped at; for the empty file that is offset 0,
        // so the file becomes just "Z".
        EXPECT_TRUE(WriteText(f, {"Z"}));
        CloseFile(f);
        EXPECT_EQ(ReadBytes(path), row.afterWrite);
    }
}

// A count of zero or below reads nothing and leaves the position alone; a count past the end gives
// what is left ("cdef" after "ab"). At the end, a read gives the empty text until SeekToStart goes
// back to offset 0.
TEST_F(FilesTest, ReadTextWithCountAndRepeatedReads) {
    const FileNumber f = OpenFile(File("abcdef"));
    EXPECT_EQ(ReadText(f, 0), "");
    EXPECT_EQ(ReadText(f, -3), "");
    EXPECT_EQ(ReadText(f, 2), "ab");
    EXPECT_EQ(ReadText(f, 100), "cdef");
    EXPECT_EQ(ReadText(f), "");
    EXPECT_TRUE(SeekToStart(f));
    EXPECT_EQ(ReadText(f), "abcdef");
    CloseFile(f);

    // A read that stopped on an end mark stays there: the next read gives the empty text.
    const FileNumber g = OpenFile(File("a\x1A"
                                       "b"));
    EXPECT_EQ(ReadText(g), "a");
    EXPECT_EQ(ReadText(g), "");
    CloseFile(g);
}

// Zero, negative, closed and never-issued numbers are all treated alike: ReadText gives the empty
// text, WriteText, WriteLine and SeekToStart report false, and CloseFile does nothing.
TEST_F(FilesTest, NumbersOutsideTheTableDoNothing) {
    const std::string path = File("abc");
    const FileNumber f = OpenFile(path);
    CloseFile(f);
    // f is listed after it has been closed, so a number stops working once its file is closed.
    for (const FileNumber n : {0, -1, f, 123456}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ReadText(n), "");
        EXPECT_FALSE(WriteText(n, {"x"}));
        EXPECT_FALSE(WriteLine(n, {"x"}));
        EXPECT_FALSE(SeekToStart(n));
        CloseFile(n);
    }
    // None of the calls above reached the file through the closed number.
    EXPECT_EQ(ReadBytes(path), "abc");
}

// Each row gives a mode's effect on a missing file and on "abc". Write reads "" but overwrites the
// first byte ("Xbc"), while WriteEmptied cuts the file to nothing first, leaving just "X".
TEST_F(FilesTest, OpenModes) {
    struct Row {
        OpenMode mode;
        bool createsMissing;
        std::string readOfExisting; // "abc" on disk
        bool writes;
        std::string afterWriteX;
    };
    const Row rows[] = {
        {OpenMode::Read, false, "abc", false, "abc"},
        {OpenMode::Write, false, "", true, "Xbc"},
        {OpenMode::ReadWrite, false, "abc", true, "Xbc"},
        {OpenMode::WriteEmptied, true, "", true, "X"},
        {OpenMode::WriteCreated, true, "", true, "Xbc"},
        {OpenMode::ReadWriteCreated, true, "abc", true, "Xbc"},
    };
    for (const Row& row : rows) {
        // The mode's number names both the trace and a separate missing file, so a file one row
        // creates cannot make another row's open succeed.
        const int number = static_cast<int>(row.mode);
        SCOPED_TRACE(number);
        const std::string missing = folder / ("missing" + std::to_string(number));
        const FileNumber m = OpenFile(missing, row.mode);
        EXPECT_EQ(m > 0, row.createsMissing);
        EXPECT_EQ(std::filesystem::exists(missing), row.createsMissing);
        // For modes that refuse a missing file, m is 0, which CloseFile ignores.
        CloseFile(m);

        const std::string path = File("abc");
        const FileNumber f = OpenFile(path, row.mode);
        ASSERT_GT(f, 0);
        EXPECT_EQ(ReadText(f), row.readOfExisting);
        // Rewinds so that X lands on offset 0 in every mode; for Read the write is refused and the
        // file stays "abc".
        SeekToStart(f);
        EXPECT_EQ(WriteText(f, {"X"}), row.writes);
        CloseFile(f);
        EXPECT_EQ(ReadBytes(path), row.afterWriteX);
    }
}

TEST_F(FilesTest, NamesThatCannotBeOpened) {
    File("x", "*.txt"); // a literal name with a wildcard: Linux allows it, the program does not
    File("x", "a.txt");
    std::filesystem::create_directory(folder / "sub");
    // A named pipe readable and writable only by its owner; OpenFile must refuse it like the
    // folder.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const std::string& name : {std::string(), folder / "missing.txt", folder / "*.txt", folder / "?.txt",
                                    folder / "sub", folder / "pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenFile(name), 0);
    }
    const std::string good = folder / "a.txt";
    // Values that name no mode, as a corrupted or miscast value would arrive.
    for (const auto& [mode, share] : {std::pair{0, 1}, {7, 1}, {3, 0}, {3, 5}})
        EXPECT_EQ(OpenFile(good, static_cast<OpenMode>(mode), static_cast<ShareMode>(share)), 0);
}

// A second open of the same file must respect the share mode of the one already held, and its own
// share mode must also allow what the held open does. In "held denies reading, only writer comes"
// (Write/DenyRead, then Write/DenyNone) neither open reads, so both stand.
TEST_F(FilesTest, SharingAmongTheProgramsOwnFiles) {
    struct Row {
        const char* name;
        OpenMode heldMode;
        ShareMode heldShare;
        OpenMode mode;
        ShareMode share;
        bool opens;
    };
    using enum OpenMode;
    using enum ShareMode;
    const Row rows[] = {
        {"both share everything", ReadWrite, DenyNone, ReadWrite, DenyNone, true},
        {"held denies all", ReadWrite, DenyReadWrite, Read, DenyNone, false},
        {"held denies writing, reader comes", Read, DenyWrite, Read, DenyNone, true},
        {"held denies writing, writer comes", Read, DenyWrite, ReadWrite, DenyNone, false},
        {"held denies reading, reader and writer comes", Read, DenyRead, ReadWrite, DenyNone, false},
        {"held denies reading, only writer comes", Write, DenyRead, Write, DenyNone, true},
        {"held denies reading, reader comes", Write, DenyRead, Read, DenyNone, false},
        {"new denies writing, held writes", ReadWrite, DenyNone, Read, DenyWrite, false},
        {"new denies reading, held only writes", Write, DenyNone, Write, DenyRead, true},
    };
    const std::string path = File("abc");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FileNumber held = OpenFile(path, row.heldMode, row.heldShare);
        ASSERT_GT(held, 0);
        const FileNumber f = OpenFile(path, row.mode, row.share);
        EXPECT_EQ(f > 0, row.opens);
        // f is 0 when the open was refused; closing it is harmless.
        CloseFile(f);
        CloseFile(held);
        // Reopening after both closes shows that a refused or finished open leaves no lock behind.
        const FileNumber again = OpenFile(path, row.mode, row.share);
        EXPECT_GT(again, 0) << "open again after the holder closed";
        CloseFile(again);
    }
    // Refused by sharing, an emptying open must not have emptied the file.
    const FileNumber held = OpenFile(path, Read, DenyReadWrite);
    EXPECT_EQ(OpenFile(path, WriteEmptied), 0);
    CloseFile(held);
    EXPECT_EQ(ReadBytes(path), "abc");
}

// WriteText overwrites at the current position ("xy" over "ab"), while WriteLine adds CR LF after
// each piece.
TEST_F(FilesTest, WriteTextAndWriteLine) {
    const std::string path = File("abcdef");
    FileNumber f = OpenFile(path);
    EXPECT_TRUE(WriteText(f, {"xy"}));
    CloseFile(f);
    EXPECT_EQ(ReadBytes(path), "xycdef");

    f = OpenFile(path);
    EXPECT_EQ(ReadText(f), "xycdef");
    // The read left the position at offset 6, so "g", "" and "h" append "gh"; the empty piece adds
    // nothing.
    EXPECT_TRUE(WriteText(f, {"g", "", "h"})); // extends the file past its end
    EXPECT_TRUE(WriteLine(f, {""}));
    EXPECT_TRUE(WriteLine(f, {"i", "j"}));
    CloseFile(f);
    EXPECT_EQ(ReadBytes(path), "xycdefgh\r\ni\r\nj\r\n");

    const std::string empty = File("", "e.txt");
    f = OpenFile(empty);
    // An empty piece still gets its line end, so the empty file becomes just CR LF.
    EXPECT_TRUE(WriteLine(f, {""}));
    CloseFile(f);
    EXPECT_EQ(ReadBytes(empty), "\r\n");
}

// A memory file has no path but obeys the same read, write and seek rules; once closed, its number
// reads as empty, like any closed number.
TEST_F(FilesTest, MemoryFile) {
    const FileNumber m = OpenMemoryFile();
    ASSERT_GT(m, 0);
    EXPECT_EQ(ReadText(m), "");
    EXPECT_TRUE(WriteText(m, {"abc"}));
    EXPECT_TRUE(WriteLine(m, {"d"}));
    EXPECT_TRUE(SeekToStart(m));
    EXPECT_EQ(ReadText(m), "abcd\r\n");
    CloseFile(m);
    EXPECT_EQ(ReadText(m), "");
    EXPECT_NE(OpenMemoryFile(), m) << "numbers are not reused";
}

// A file is closed by its last owner when that ends, and only then; a released number stays open
// for whoever took it.
TEST_F(FilesTest, AnOwnedFileIsClosedByItsLastOwner) {
    // Counts against the number already open, so files left open elsewhere do not affect the
    // check.
    const std::size_t before = OpenFileCount();
    FileNumber released = 0;
    {
        OwnedFile first(OpenFile(File("abc")));
        ASSERT_TRUE(first);
        // After the move only second owns the file; first no longer closes it.
        OwnedFile second = std::move(first);
        OwnedFile third(OpenMemoryFile());
        third = std::move(second); // closes the memory file
        // Only the disk file, now owned by third, is open beyond the starting count.
        EXPECT_EQ(OpenFileCount(), before + 1);
        EXPECT_EQ(ReadText(third.get()), "abc");
        OwnedFile fourth(OpenMemoryFile());
        // release hands the number over without closing it, so fourth's end must not close the
        // memory file.
        released = fourth.release();
    }
    EXPECT_EQ(OpenFileCount(), before + 1) << "only the released number is still open";
    EXPECT_TRUE(SeekToStart(released));
    CloseFile(released);
}

// A GBK-encoded name is written to disk in UTF-8, while the file's content stays the GBK bytes
// given to WriteText.
TEST_F(FilesTest, GbkNamesAppearOnDiskInUtf8) {
    const std::string name = folder.Path() + "/" + test::Gbk("修改过的题库.txt");
    const FileNumber f = OpenFile(name, OpenMode::WriteEmptied);
    ASSERT_GT(f, 0);
    WriteText(f, {test::Gbk("中")});
    CloseFile(f);
    const std::filesystem::path onDisk = std::filesystem::path(folder.Path()) / u8"修改过的题库.txt";
    EXPECT_TRUE(std::filesystem::exists(onDisk));
    EXPECT_EQ(ReadBytes(onDisk.string()), test::Gbk("中"));
}

// With no write permission, the default mode is refused, but Read opens, reads and refuses writes.
TEST_F(FilesTest, ReadOnlyFileRefusedByTheDefaultMode) {
    const std::string path = File("abc");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The folder must be reachable by the unprivileged child.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    const int failures = test::RunUnprivileged([&] {
        // Each failed check sets its own bit: 1 if the default open succeeds, 2 if reading fails,
        // 4 if writing succeeds; a negative result means the child could not run.
        int bad = 0;
        if (OpenFile(path) != 0) bad |= 1;
        const FileNumber reader = OpenFile(path, OpenMode::Read);
        if (reader == 0 || ReadText(reader) != "abc") bad |= 2;
        if (WriteText(reader, {"X"})) bad |= 4;
        return bad;
    });
    if (failures < 0) GTEST_SKIP() << "cannot run a child process as user 65534";
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(ReadBytes(path), "abc");
}

TEST_F(FilesTest, WriteErrorLeavesThePositionWhereItWas) {
    const std::string path = File("abc");
    const FileNumber f = OpenFile(path);
    ReadText(f, 1);
    {
        // While disk is in scope, writes fail once writesFailAfter is reached, so the 256 KiB
        // write fails partway.
        test::FailingFiles disk;
        disk.calls.writesFailAfter = 1000;
        EXPECT_FALSE(WriteText(f, {std::string(256 * 1024, 'x')}));
    }
    // The position stayed at offset 1 from the earlier read, so after the bytes are reset, Z
    // replaces "b".
    WriteBytes(path, "abc"); // the bytes written before the failure stay written; the position does not move
    EXPECT_TRUE(WriteText(f, {"Z"}));
    CloseFile(f);
    EXPECT_EQ(ReadBytes(path), "aZc");
}

// A /proc file reports a size of 0 and makes its text as it is read: it is read to its end.
TEST_F(FilesTest, AFileWhoseSizeIsReportedAsZeroIsReadToItsEnd) {
    // ReadBytes gives the whole generated text; ReadText, ReadRawBytes and a counted read must
    // each see it despite the reported size.
    const std::string proc = "/proc/version";
    const std::string expected = ReadBytes(proc);
    ASSERT_FALSE(expected.empty());
    const FileNumber f = OpenFile(proc, OpenMode::Read);
    ASSERT_GT(f, 0);
    EXPECT_EQ(ReadText(f), expected);
    ASSERT_TRUE(SeekToStart(f));
    EXPECT_EQ(ReadRawBytes(f), expected);
    ASSERT_TRUE(SeekToStart(f));
    EXPECT_EQ(ReadText(f, 5), expected.substr(0, 5)) << "a count still limits the read";
    CloseFile(f);
}

} // namespace
} // namespace zhidu
