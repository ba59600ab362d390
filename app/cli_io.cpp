/*
 * Converts command-line arguments from the terminal's encoding to GBK, reads and writes files
 * through the platform layer, and gathers printed lines into large writes. Every hard error is
 * thrown as a Failure whose message names the path. Warnings for replaced characters, an end mark,
 * or a save that stood with a warning go to `err` with the "zhidu-cli: " prefix. ArgumentToGbk is
 * the one conversion that every argument passes through. PieceWriter and Output each keep a
 * pending string that is handed on once it passes a size threshold.
 */
#include "app/cli_io.h"

#include "platform/gbk_unicode.h"
#include "platform/input_decoding.h"
#include "platform/owned_file.h"
#include "platform/terminal_language.h"
#include "search/bank_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zhidu::cli {
namespace {

// Output flushes once its pending lines reach 64 KiB; the constructor reserves 4 KiB beyond that,
// so the line that crosses the threshold usually fits without the buffer growing.
constexpr std::size_t kPiece = 64 * 1024;
// A file written in pieces is handed to the system a megabyte at a time.
constexpr std::size_t kSavePiece = 1 << 20;

// An argument in the terminal's encoding (UTF-8 unless the locale says GBK) as GBK; `unmappable`
// counts the characters GBK cannot hold.
GbkText ArgumentToGbk(const std::string& argument, std::size_t& unmappable) {
    // Under a GBK locale the bytes are taken unchanged as GBK, and `unmappable` stays at 0.
    if (TerminalSpeaksGbk()) return argument;
    return Utf8ToGbkLeavingOut(argument, unmappable);
}

void Warn(std::FILE* err, const std::string& message) {
    std::fprintf(err, "zhidu-cli: %s\n", message.c_str());
}

// Each kind of loss is checked on its own, so one file can raise both warnings: one for replaced
// characters and one for the end mark.
void WarnAboutInput(std::FILE* err, const std::string& path, const DecodedInput& input) {
    if (input.replaced > 0) {
        Warn(err,
             path + ": converted to GBK, " + std::to_string(input.replaced) + " characters replaced by '?'");
    }
    if (input.endMarkAt) WarnAboutEndMark(err, path, *input.endMarkAt);
}

} // namespace

void WarnAboutEndMark(std::FILE* err, const std::string& path, std::size_t at) {
    Warn(err, path + ": a NUL or 0x1A byte at byte " + std::to_string(at) +
                  " ends the text; the rest of the file is ignored");
}

// Unlike a file name, a text that lost characters still goes on; the loss is reported once with
// its count, e.g. "2 characters GBK cannot hold were left out of the text".
GbkText TextArgument(const std::string& argument, std::FILE* err) {
    std::size_t unmappable = 0;
    GbkText text = ArgumentToGbk(argument, unmappable);
    if (unmappable > 0)
        Warn(err, std::to_string(unmappable) + " characters GBK cannot hold were left out of the text");
    return text;
}

// `verb` only shapes the message, e.g. "cannot write 'a.txt': the name holds characters GBK cannot
// hold".
GbkText FileArgument(const std::string& path, const char* verb) {
    std::size_t unmappable = 0;
    GbkText name = ArgumentToGbk(path, unmappable);
    if (unmappable > 0) {
        throw Failure{"cannot " + std::string(verb) + " '" + path +
                      "': the name holds characters GBK cannot hold"};
    }
    return name;
}

GbkText ReadWholeFile(const std::string& path, std::FILE* err) {
    FileError error;
    OwnedFile file(OpenFile(FileArgument(path, "read"), OpenMode::Read, ShareMode::DenyNone, &error));
    if (!file) throw Failure{"cannot read '" + path + "': " + error.Reason()};
    // The file is closed as soon as its text is decoded, before the read error is checked and
    // before any warning is printed.
    DecodedInput input = ReadInputText(file.get());
    file.reset();
    if (input.error) throw Failure{"cannot read '" + path + "': " + input.error.Reason()};
    WarnAboutInput(err, path, input);
    return std::move(input.text);
}

InputFile OpenBankFile(const std::string& path) {
    FileError error;
    std::optional<InputFile> file = InputFile::Open(FileArgument(path, "read"), &error);
    if (!file) throw Failure{"cannot read '" + path + "': " + error.Reason()};
    return std::move(*file);
}

// No case here throws: each refusal returns nullopt, and the caller then reads the file whole,
// whose own path produces the failure message.
std::optional<InputFile> OpenInPieces(const std::string& path) {
    // A name with a wildcard is refused by the whole read, with its own reason.
    if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
    std::size_t unmappable = 0;
    const GbkText name = ArgumentToGbk(path, unmappable);
    if (unmappable > 0) return std::nullopt;
    std::optional<InputFile> file = InputFile::Open(name);
    if (!file || !ReadsInPieces(*file)) return std::nullopt;
    return file;
}

bool ReadsInPieces(const InputFile& file) {
    // An empty file is never read in pieces.
    if (file.Size() == 0) return false;
    // Only the first 16 KiB, or the whole file when it is smaller, is checked for its encoding.
    // The resize keeps just the bytes ReadAt returned, so a short read leaves no trailing NULs to
    // be examined.
    std::string prefix(std::min<std::size_t>(file.Size(), 16 * 1024), '\0');
    prefix.resize(file.ReadAt(0, prefix.data(), prefix.size()));
    return StartsAsGbk(prefix) && FileLineBreak(file.Size(), ReaderOf(file)) == LineBreak::CrLf;
}

// The lambda keeps a reference to `file`, which is why the file must outlive the reader.
ReadAt ReaderOf(const InputFile& file) {
    return [&file](std::size_t offset, char* into, std::size_t count) {
        return file.ReadAt(offset, into, count);
    };
}

ReadAt ReaderWhileUnchanged(const InputFile& file, std::optional<FileStamp> stamp) {
    return [&file, stamp](std::size_t offset, char* into, std::size_t count) -> std::size_t {
        // The stamp is copied into the reader and compared on every read. A missing stamp, or one
        // that no longer matches, makes each read return 0 bytes.
        if (!stamp || file.Stamp() != stamp) return 0;
        return file.ReadAt(offset, into, count);
    };
}

void WriteWholeFile(const std::string& path, std::string_view bytes, std::FILE* err) {
    const GbkText name = FileArgument(path, "write");
    FileError error;
    // A save that succeeds can still leave a warning in `error`, which WarnAboutSave prints.
    if (!WriteFile(name, {bytes}, &error)) throw Failure{"cannot write '" + path + "': " + error.Reason()};
    WarnAboutSave(err, name, error);
}

// There are three outcomes: true, with any warning printed; false with `error` unset, meaning
// `write` gave up; and a Failure when `error` is set.
bool WriteStreamed(const std::string& path, const ContentsWriter& write, std::FILE* err) {
    const GbkText name = FileArgument(path, "write");
    FileError error;
    if (WriteFileFrom(name, write, &error)) {
        WarnAboutSave(err, name, error);
        return true;
    }
    if (error) throw Failure{"cannot write '" + path + "': " + error.Reason()};
    return false;
}

// Bytes accumulate until the pending text reaches 1 MiB, and then all of it goes to `put_` in one
// call. For example, three adds of 400 KiB make one put of 1200 KiB. After a failed put, every
// later add is dropped.
void PieceWriter::Add(std::string_view bytes) {
    if (failed_) return;
    pending_.append(bytes);
    if (pending_.size() < kSavePiece) return;
    failed_ = !put_(pending_);
    pending_.clear();
}

bool PieceWriter::Finish() {
    // Puts whatever remains, unless an earlier put already failed; the result reports whether any
    // put failed.
    if (!failed_ && !pending_.empty()) failed_ = !put_(pending_);
    pending_.clear();
    return !failed_;
}

void WarnAboutSave(std::FILE* err, std::string_view gbkName, const FileError& warning) {
    if (warning) Warn(err, SaveWarningMessage(gbkName, warning));
}

void PrintInTerminalEncoding(std::FILE* stream, std::string_view gbk) {
    std::string text;
    if (TerminalSpeaksGbk()) {
        text = gbk;
    } else {
        AppendGbkAsUtf8(text, gbk);
        // In UTF-8 output the CR bytes are removed, so CR LF lines print with a bare LF; GBK
        // output keeps the bytes as they are.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    }
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stream);
}

Output::Output(std::FILE* out, bool rawGbk) : out_(out), rawGbk_(rawGbk) {
    pending_.reserve(kPiece + 4096);
}

void Output::Line(std::string_view gbk) {
    if (rawGbk_) {
        AppendLine(pending_, gbk);
    } else {
        AppendGbkAsUtf8(pending_, gbk);
        pending_.push_back('\n');
    }
    if (pending_.size() >= kPiece) Flush();
}

// errno is cleared first so that an earlier value is not reported. When neither fwrite nor fflush
// sets errno, the message says "write failed".
void Output::Flush() {
    errno = 0;
    const bool written = std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size();
    // The pending bytes are dropped even when the write fails.
    pending_.clear();
    if (!written || std::fflush(out_) != 0) {
        throw Failure{std::string("cannot write to standard output: ") +
                      (errno != 0 ? std::strerror(errno) : "write failed")};
    }
}

} // namespace zhidu::cli
