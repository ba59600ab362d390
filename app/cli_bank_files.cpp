#include "app/cli_bank_files.h"

#include "app/cli_io.h"
#include "commands/delete_duplicates.h"
#include "commands/duplicate_statistics.h"
#include "commands/load_bank.h"
#include "commands/symbol_processing.h"
#include "platform/files.h"
#include "platform/input_file.h"
#include "search/bank_parts.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace zhidu::cli {
namespace {

// The lines of a bank file as the window imports them into an empty bank.
TextList ReadBankLines(const std::string& path, std::FILE* err) {
    return LoadedBankLines(ReadWholeFile(path, err));
}

// A GBK bank file read in pieces: its runs of whole lines handed over in order, and its lines read
// again one by one, each checked against what was read the first time.
class BankFile {
  public:
    BankFile(const std::string& path, InputFile file)
        : path_(path), file_(std::move(file)), stamp_(file_.Stamp()) {}

    // Hands every run of whole lines to `visit`; a Failure when the file cannot be read.
    void ReadRuns(const std::function<void(std::string_view lines)>& visit) {
        if (ReadFileLines(file_.Size(), ReaderOf(file_), visit, &endMarkAt_) == FileSearch::kReadError)
            throw Failure{"cannot read '" + path_ + "': " + file_.ReadError().Reason()};
    }
    // The warning for a text an end mark cut short, when one did.
    void WarnAboutEnd(std::FILE* err) const {
        if (endMarkAt_) WarnAboutEndMark(err, path_, *endMarkAt_);
    }
    // Bytes [offset, offset + count) as they are now: the caller checks them, and Unchanged at the end.
    std::size_t ReadAgain(std::size_t offset, char* into, std::size_t count) const {
        return file_.ReadAt(offset, into, count);
    }
    // Whether the file is still as it was before the first read.
    bool Unchanged() const { return stamp_ && file_.Stamp() == stamp_; }
    Failure Changed() const { return Failure{"'" + path_ + "' changed while it was read"}; }

  private:
    std::string path_;
    InputFile file_;
    std::optional<FileStamp> stamp_; // before the first read, so that a change while it reads shows
    std::optional<std::size_t> endMarkAt_;
};

std::uint32_t LineHash(std::string_view line) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(line));
}

// The statistics of a GBK bank file: the keys are made in one pass, and the lines of the groups
// read again for the report, each checked against a hash of the line read the first time; a file
// that changed in between is a Failure and nothing is written.
void WriteStatsOfFile(BankFile& bank, const std::string& folderPath, std::FILE* err) {
    PackedTexts keys;
    std::vector<std::size_t> lineStarts{0};
    std::vector<std::uint32_t> lineHashes;
    std::size_t runStart = 0;
    GbkText loaded;
    bank.ReadRuns([&](std::string_view lines) {
        ForEachLineView(lines, [&](std::string_view line) {
            AssignLoadedLine(loaded, line);
            keys.Append(DuplicateGroups::KeyOf(loaded));
            lineHashes.push_back(LineHash(line));
            lineStarts.push_back(runStart + static_cast<std::size_t>(line.data() - lines.data()) +
                                 line.size() + 2);
        });
        runStart += lines.size();
    });
    bank.WarnAboutEnd(err);
    const GbkText folder = FileArgument(folderPath, "write into");
    const DuplicateGroups groups(std::move(keys));
    bool changed = false;
    GbkText raw;
    const DuplicateGroups::LineAt lineAt = [&](std::size_t k) -> std::string_view {
        raw.resize(lineStarts[k + 1] - 2 - lineStarts[k]);
        changed = changed || bank.ReadAgain(lineStarts[k], raw.data(), raw.size()) != raw.size() ||
                  LineHash(raw) != lineHashes[k];
        AssignLoadedLine(loaded, raw);
        return loaded;
    };
    const ContentsWriter letters = [&](const PutBytes& put) {
        PieceWriter out(put);
        groups.WriteLetterList([&out](std::string_view piece) { out.Add(piece); });
        return out.Finish();
    };
    const ContentsWriter duplicates = [&](const PutBytes& put) {
        PieceWriter out(put);
        groups.WriteDuplicateText(lineAt, [&out](std::string_view piece) { out.Add(piece); });
        changed = changed || !bank.Unchanged();
        return !changed && out.Finish();
    };
    const GbkText lettersName = JoinTexts({folder, "/", texts::kLetterListFile});
    const GbkText duplicatesName = JoinTexts({folder, "/", texts::kDuplicateTextFile});
    const NamedContents files[] = {{lettersName, letters}, {duplicatesName, duplicates}};
    FileError error;
    if (!WriteFilesFrom(files, &error)) {
        if (changed) throw bank.Changed();
        throw Failure{"cannot write the reports into '" + folderPath + "': " + error.Reason()};
    }
    WarnAboutSave(err, folder, error);
}

} // namespace

// A GBK file is rewritten as it is read, a run of lines at a time: each run ends in CR LF, and the
// standard form changes characters one by one, so the runs rewritten one by one give the bytes the
// whole text gives.
int Normalize(const std::vector<std::string>& args, std::FILE* err) {
    if (args.size() != 2) throw Failure{"normalize needs IN and OUT (see zhidu-cli --help)"};
    std::optional<InputFile> in = OpenInPieces(args[0]);
    if (!in) {
        WriteWholeFile(args[1], SymbolProcessedText(ReadWholeFile(args[0], err)), err);
        return 0;
    }
    BankFile bank(args[0], std::move(*in));
    std::optional<Failure> readFailure;
    const ContentsWriter rewrite = [&](const PutBytes& put) {
        PieceWriter out(put);
        try {
            bank.ReadRuns([&out](std::string_view lines) { out.Add(SymbolProcessedText(lines)); });
        } catch (const Failure& failure) {
            readFailure = failure;
            return false;
        }
        return out.Finish();
    };
    try {
        WriteStreamed(args[1], rewrite, err);
    } catch (const Failure&) {
        bank.WarnAboutEnd(err);
        throw;
    }
    if (readFailure) throw *readFailure;
    bank.WarnAboutEnd(err);
    return 0;
}

// A GBK file is read once per pass of the deletion instead of held as lines: the kept text, which
// the index holds anyway, is what is written. A file that changed between the passes is a Failure.
int Dedupe(const std::vector<std::string>& args, std::FILE* err) {
    if (args.size() != 2) throw Failure{"dedupe needs IN and OUT (see zhidu-cli --help)"};
    std::optional<InputFile> in = OpenInPieces(args[0]);
    if (!in) {
        WriteWholeFile(args[1], JoinLines(DeleteDuplicates(ReadBankLines(args[0], err))), err);
        return 0;
    }
    BankFile bank(args[0], std::move(*in));
    GbkText loaded;
    const LinePasses passes = [&](const std::function<void(std::string_view)>& visit) {
        bank.ReadRuns([&](std::string_view lines) {
            ForEachLineView(lines, [&](std::string_view line) {
                AssignLoadedLine(loaded, line);
                visit(loaded);
            });
        });
    };
    std::size_t lines = 0;
    ContainmentIndex kept = IndexForLines(passes, 0, lines);
    bank.WarnAboutEnd(err);
    KeepDistinctLines(passes, lines, kept, [](std::size_t) {});
    bool changed = false;
    const ContentsWriter write = [&](const PutBytes& put) {
        changed = !bank.Unchanged();
        return !changed && put(kept.Text());
    };
    if (!WriteStreamed(args[1], write, err) && changed) throw bank.Changed();
    return 0;
}

int Stats(const std::vector<std::string>& args, std::FILE* err) {
    if (args.size() != 2) throw Failure{"stats needs BANK and OUTDIR (see zhidu-cli --help)"};
    if (std::optional<InputFile> in = OpenInPieces(args[0])) {
        BankFile bank(args[0], std::move(*in));
        WriteStatsOfFile(bank, args[1], err);
        return 0;
    }
    const DuplicateReport report = DuplicateStatistics(ReadBankLines(args[0], err));
    const GbkText folder = FileArgument(args[1], "write into");
    FileError error;
    if (!WriteDuplicateReport(report, JoinTexts({folder, "/"}), &error)) {
        throw Failure{"cannot write the reports into '" + args[1] + "': " + error.Reason()};
    }
    WarnAboutSave(err, folder, error);
    return 0;
}

} // namespace zhidu::cli
