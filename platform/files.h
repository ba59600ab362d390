// Numbered open files with the positions and read rules the commands rely on, and atomic
// whole-file writes. Every service does nothing (and returns its failure value) for a number
// that is not in the table, 0 included. File names are GBK texts.
#pragma once

#include "platform/file_io.h"
#include "text/gbk_text.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace zhidu {

using FileNumber = int;

// What an open may do with the file: read, write or both, and whether a missing file is created
// (and an existing one emptied). Any other value makes OpenFile fail.
enum class OpenMode {
    Read = 1,            // an existing file
    Write = 2,           // an existing file, contents kept
    ReadWrite = 3,       // an existing file, contents kept
    WriteEmptied = 4,    // created, or emptied when it exists
    WriteCreated = 5,    // created when missing, contents kept
    ReadWriteCreated = 6 // created when missing, contents kept
};
// What the program's other open file numbers of the same file are refused while this one is open.
enum class ShareMode { DenyNone = 1, DenyRead = 2, DenyWrite = 3, DenyReadWrite = 4 };

FileNumber OpenFile(std::string_view name, OpenMode mode = OpenMode::ReadWrite,
                    ShareMode share = ShareMode::DenyNone, FileError* error = nullptr);
FileNumber OpenMemoryFile();
void CloseFile(FileNumber file);
// How many numbers are open now, memory files included: what a test checks to see that none leaks.
std::size_t OpenFileCount();
bool SeekToStart(FileNumber file);

// Reads up to `count` bytes (default: all) from the current position; the text ends before a NUL or
// 0x1A byte, where the position is left, and nothing after it is read. A read error or a file too
// large for memory gives the empty text, like an empty file: a caller that must tell them apart
// passes `error`. Reading goes on to the real end of the file, past the size the system reports (0
// for /proc/cpuinfo, which makes its text as it is read).
GbkText ReadText(FileNumber file, std::optional<TextPos> count = std::nullopt, FileError* error = nullptr);
// Every byte from the current position to the end of the file, NUL and 0x1A included; the
// position goes to the end. Empty for an unknown number; nullopt for a file not open for reading, a
// read error or a file too large for memory.
std::optional<ByteBuffer> ReadRawBytes(FileNumber file, FileError* error = nullptr);
// What ReadText makes of these bytes: the text before the first NUL or 0x1A that does not
// follow a lead byte, and before a lead byte followed by NUL.
GbkText TextBeforeEndMark(ByteBuffer bytes);
bool WriteText(FileNumber file, std::initializer_list<std::string_view> texts);
// Each text followed by CR LF.
bool WriteLine(FileNumber file, std::initializer_list<std::string_view> texts);

// "cannot VERB 'NAME': REASON", the name as the system spells it, for a message to the user.
std::string FileFailureMessage(std::string_view verb, std::string_view name, const FileError& error);

// "'NAME': REASON (SYSTEM TEXT)", for the warning of a save that succeeded with `error` set.
std::string SaveWarningMessage(std::string_view name, const FileError& error);

// True when a failure says that no file has the name: nothing is there, a folder on its way is a
// file, or the name is a pattern such as *.txt (what a cancelled open dialog leaves).
bool NamesNoFile(const FileError& error);

enum class Existence { Exists, Missing, Unknown };
// Exists for an existing file, folder or link, or a wildcard pattern that matches something.
// Unknown when the system cannot tell (a disk error, a name too long, a folder that cannot be
// searched): `error` says why, and such a name is neither free nor there to be read.
Existence FileExists(std::string_view name, FileError& error);

// When the file `name` (a link's target) was last changed, in seconds since 1970; nullopt, with
// `error` set, when the system cannot say.
std::optional<std::int64_t> ModificationTime(std::string_view name, FileError* error = nullptr);
// The ends of the names in folder `folder` (GBK; empty for the current folder) that begin with
// `prefix`, for those whose end is ASCII (the same bytes in GBK and in the system's spelling);
// nullopt, with `error` set, when the folder cannot be read.
std::optional<std::vector<std::string>> AsciiNameEnds(std::string_view folder, std::string_view prefix,
                                                      FileError* error = nullptr);
// Removes the file `name`; false, with `error` set, when it could not.
bool RemoveFile(std::string_view name, FileError* error = nullptr);

// Replaces the whole file atomically (temporary file, flush, rename): on any failure the old
// file stays whole. Fails on a file that one of the program's own open file numbers holds, and on a
// link that the system would not follow (one in a shared sticky folder, owned by another user).
// True once the new file is in place; `error` then stays clear, unless the folder could not be
// flushed after the rename: the save stands, but a power cut could still bring back the old file,
// and `error` says so (kFolderNotFlushedNote).
bool WriteFile(std::string_view name, std::initializer_list<std::string_view> buffers,
               FileError* error = nullptr);
inline constexpr const char* kFolderNotFlushedNote = "written, but the folder could not be flushed";

struct NamedBytes {
    std::string_view name;
    std::string_view bytes;
};
// Replaces several files as one save: every new file is written and flushed before the first
// replaces its old one, so a failure while writing leaves all the old files. The renames follow in
// order and stop at the first that fails; that failure, or a crash between them, is what can leave
// some files new and the others old. A warning is kept as WriteFile keeps it.
bool WriteFiles(std::initializer_list<NamedBytes> files, FileError* error = nullptr);

// Writes one piece of a file's new contents; false when it could not (the save's `error` says why).
using PutBytes = std::function<bool(std::string_view bytes)>;
// Makes a file's new contents piece by piece through `put`, so that they are never held whole;
// false gives the save up (then nothing is replaced, and the save's `error` stays clear unless a
// put failed). It may be called twice for one save (a file the system cannot name is written again
// under another) and must then make the same bytes.
using ContentsWriter = std::function<bool(const PutBytes& put)>;
struct NamedContents {
    std::string_view name;
    ContentsWriter write;
};
// WriteFile and WriteFiles for contents made as they are written: the same atomic saves.
bool WriteFileFrom(std::string_view name, const ContentsWriter& write, FileError* error = nullptr);
bool WriteFilesFrom(std::span<const NamedContents> files, FileError* error = nullptr);

} // namespace zhidu
