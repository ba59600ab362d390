// Numbered open files with the positions and read rules the commands rely on, and atomic
// whole-file writes. Every service does nothing (and returns its failure value) for a number
// that is not in the table, 0 included. File names are GBK texts.
#pragma once

#include "platform/file_io.h"
#include "text/gbk_text.h"

#include <initializer_list>
#include <optional>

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
bool SeekToStart(FileNumber file);

// Reads up to `count` bytes (default: the whole file) from the current position; the text ends
// before a NUL or 0x1A byte, where the position is left, and nothing after it is read. A read
// error or a file too large for memory gives the empty text, like an empty file: a caller that
// must tell them apart passes `error`.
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

// True for an existing file or folder, or a wildcard pattern that matches something.
bool FileExists(std::string_view name);

// Replaces the whole file atomically (temporary file, flush, rename): on any failure the old
// file stays whole. Fails on a file that one of the program's own open file numbers holds.
bool WriteFile(std::string_view name, std::initializer_list<std::string_view> buffers,
               FileError* error = nullptr);

struct NamedBytes {
    std::string_view name;
    std::string_view bytes;
};
// Replaces several files as one save: every new file is written and flushed before the first
// replaces its old one, so a failure while writing leaves all the old files. A crash between the
// renames that follow is the one moment that can leave some files new and the others old.
bool WriteFiles(std::initializer_list<NamedBytes> files, FileError* error = nullptr);

} // namespace zhidu
