// What zhidu-cli's commands share: arguments in the terminal's encoding, whole files read and
// written with every failure named, and the output written in large pieces.
#pragma once

#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/input_file.h"
#include "search/bank_text_search.h"
#include "text/gbk_text.h"

#include <cstdio>
#include <string>

namespace zhidu::cli {

// Ends the command: the message goes to the error stream and the tool exits with 2.
struct Failure {
    std::string message;
};

// A text argument as GBK; characters GBK cannot hold are left out, with a warning.
GbkText TextArgument(const std::string& argument, std::FILE* err);
// A file name argument as GBK; a name GBK cannot spell is a Failure, as no file could be opened by it.
GbkText FileArgument(const std::string& path, const char* verb);

// The whole text of a file, read as the window reads a file the user chose (UTF-8 and UTF-16
// converted to GBK), with warnings for replaced characters and a text cut short by a NUL or 0x1A.
GbkText ReadWholeFile(const std::string& path, std::FILE* err);
// A bank file, open to be read in pieces; a Failure when it cannot be opened.
InputFile OpenBankFile(const std::string& path);
// A bank file open to be read in pieces when it is one (ReadsInPieces); nullopt for any other, and
// for one that cannot be opened, which is then read whole, for the reason that gives.
std::optional<InputFile> OpenInPieces(const std::string& path);
// Whether a bank file is read in pieces as the GBK text it holds: one that is not empty, starts
// neither as UTF-8 nor with a byte-order mark, and ends its lines with CR LF, as the piece reader
// splits them. Any other is read whole (ReadWholeFile), which gives its lines CR LF ends.
bool ReadsInPieces(const InputFile& file);
// Reads bytes of `file`, which must outlive the reader.
ReadAt ReaderOf(const InputFile& file);
// The same while the file's stamp is still `stamp`; once it changed (or cannot be told), nothing.
ReadAt ReaderWhileUnchanged(const InputFile& file, std::optional<FileStamp> stamp);
// The warning for the text of `path` cut short by a NUL or 0x1A byte at byte `at`.
void WarnAboutEndMark(std::FILE* err, const std::string& path, std::size_t at);
// Saves a whole file; a save that stands with a warning (its folder not flushed) says so on `err`.
void WriteWholeFile(const std::string& path, std::string_view bytes, std::FILE* err);
// Saves a file whose contents `write` makes piece by piece (WriteFileFrom); false when `write` gave
// up, for its caller to say why; a Failure when the save failed.
bool WriteStreamed(const std::string& path, const ContentsWriter& write, std::FILE* err);
// The warning of a save (of the file or into the folder `gbkName`) that stands, when there is one.
void WarnAboutSave(std::FILE* err, std::string_view gbkName, const FileError& warning);

// Prints a GBK text and a line end to `stream` in the terminal's encoding (UTF-8 unless the
// locale says GBK).
void PrintInTerminalEncoding(std::FILE* stream, std::string_view gbk);
// Gathers a file's contents into large pieces for `put`; after a put fails, the rest is dropped.
class PieceWriter {
  public:
    explicit PieceWriter(const PutBytes& put) : put_(put) {}

    void Add(std::string_view bytes);
    // Puts what is gathered; whether every put went through.
    bool Finish();

  private:
    const PutBytes& put_;
    std::string pending_;
    bool failed_ = false;
};

// The lines a command prints, gathered and written in large pieces.
class Output {
  public:
    Output(std::FILE* out, bool rawGbk);

    void Line(std::string_view gbk);
    // Writes what is gathered; a Failure when the stream cannot take it.
    void Flush();

  private:
    std::FILE* out_;
    bool rawGbk_;
    std::string pending_;
};

} // namespace zhidu::cli
