#include "commands/record_files.h"

#include "platform/process.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>

namespace zhidu {
namespace {

GbkText PathOf(std::string_view runDirectory, std::string_view name) {
    return JoinTexts({runDirectory, name});
}

// A name that no earlier run's log has: drawn at random, and when draws keep hitting taken
// names, the next free number after the last draw. Empty when all are taken, or when the system
// cannot tell whether a name is: an earlier run's log is never emptied.
GbkText FreeLogName(std::string_view runDirectory) {
    constexpr int kFirst = 10000;
    constexpr int kCount = 90000;
    int n = RandomInRange(kFirst, kFirst + kCount - 1);
    for (int attempt = 0; attempt < kCount + 100; ++attempt) {
        GbkText name = JoinTexts({texts::kNewEntryLogPrefix, IntToText(n), ".txt"});
        FileError error;
        const Existence found = FileExists(PathOf(runDirectory, name), error);
        if (found == Existence::Missing) return name;
        if (found == Existence::Unknown) return {};
        n = attempt < 100 ? RandomInRange(kFirst, kFirst + kCount - 1) : kFirst + (n - kFirst + 1) % kCount;
    }
    return {};
}

// Every byte of a record file (a NUL or 0x1A included: the bytes behind such a mark are kept),
// empty for a missing file; nullopt when the file may exist but cannot be read.
std::optional<ByteBuffer> ReadRecordBytes(const GbkText& path, FileError* error) {
    FileError lookup;
    const Existence found = FileExists(path, lookup);
    if (found == Existence::Missing) return ByteBuffer();
    if (found == Existence::Unknown) return Failed(error, lookup.code, lookup.note), std::nullopt;
    const OwnedFile file(OpenFile(path, OpenMode::Read, ShareMode::DenyNone, error));
    if (!file) return std::nullopt;
    return ReadRawBytes(file.get(), error);
}

// The name of the copy of a saved bank changed at `time`: the time stamp in local time.
std::optional<GbkText> CopyName(std::int64_t time) {
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    char stamp[32];
    if (localtime_r(&seconds, &local) == nullptr ||
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0)
        return std::nullopt;
    return JoinTexts({texts::kSavedBankCopyPrefix, stamp, texts::kSavedBankCopySuffix});
}

// Whether `end` follows the copies' prefix in a copy's name: a time stamp and the suffix.
bool IsCopyNameEnd(std::string_view end) {
    const std::string_view suffix = texts::kSavedBankCopySuffix;
    if (end.size() != 15 + suffix.size() || !end.ends_with(suffix) || end[8] != '-') return false;
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 8 && (end[i] < '0' || end[i] > '9')) return false;
    return true;
}

// Removes all copies but the one just made, `made`, and the newest others, `keep` copies in all;
// the time stamps sort as the times do. So a copy with a stamp from a wrong clock never takes the
// place of the one just made. A copy that cannot be removed stays: it loses nothing.
void RemoveOldCopies(std::string_view runDirectory, std::string_view made, std::size_t keep) {
    std::optional<std::vector<std::string>> ends = AsciiNameEnds(runDirectory, texts::kSavedBankCopyPrefix);
    if (!ends) return;
    const std::string_view madeEnd = made.substr(texts::kSavedBankCopyPrefix.size());
    std::erase_if(*ends, [madeEnd](const std::string& end) { return end == madeEnd || !IsCopyNameEnd(end); });
    std::sort(ends->begin(), ends->end());
    for (std::size_t i = 0; i + keep < ends->size() + 1; ++i)
        RemoveFile(JoinTexts({runDirectory, texts::kSavedBankCopyPrefix, (*ends)[i]}));
}

} // namespace

// A saved bank that is not there (or a link to no file) leaves nothing to keep. A copy that stands
// although its folder could not be flushed is kept as it is: the save goes on.
bool EarlierSavedBank::KeepBeforeSave(std::string_view runDirectory, FileError* error) {
    if (kept_) return true;
    const GbkText path = PathOf(runDirectory, texts::kSavedBankFile);
    FileError failure;
    if (const std::optional<std::int64_t> changed = ModificationTime(path, &failure)) {
        const std::optional<GbkText> name = CopyName(*changed);
        if (!name) return Failed(error, EOVERFLOW);
        const OwnedFile file(OpenFile(path, OpenMode::Read, ShareMode::DenyNone, &failure));
        const std::optional<ByteBuffer> bytes = file ? ReadRawBytes(file.get(), &failure) : std::nullopt;
        if (!bytes || !WriteFile(PathOf(runDirectory, *name), {*bytes}, &failure))
            return Failed(error, failure.code, failure.note);
        RemoveOldCopies(runDirectory, *name, kKeptBankCopies);
    } else if (!NamesNoFile(failure)) {
        return Failed(error, failure.code, failure.note);
    }
    kept_ = true;
    return true;
}

bool SaveMainBank(const Bank& bank, std::string_view runDirectory, FileError* error) {
    return WriteFile(PathOf(runDirectory, texts::kSavedBankFile), {JoinLines(bank.Lines())}, error);
}

bool RecordError(std::string_view runDirectory, std::string_view text, FileError* error) {
    const GbkText path = PathOf(runDirectory, texts::kErrorRecordFile);
    const std::optional<ByteBuffer> old = ReadRecordBytes(path, error);
    return old && WriteFile(path, {text, kLineEnd, *old}, error);
}

// The new line goes where reading the records stopped (the end, unless a NUL or 0x1A mark stops it
// earlier), over the bytes that stood there.
UsageRecord RecordUsage(std::string_view runDirectory, std::string_view text, FileError* error) {
    const GbkText path = PathOf(runDirectory, texts::kUsageRecordFile);
    const std::optional<ByteBuffer> bytes = ReadRecordBytes(path, error);
    if (!bytes) return UsageRecord::Failed;
    const GbkText stored = TextBeforeEndMark(*bytes);
    const GbkText line = ToBankLine(text);
    const GbkText key = PinyinInitials(line);
    for (const GbkText& recorded : SplitText(stored, kLineEnd)) {
        if (PinyinInitials(recorded) == key) return UsageRecord::Refused;
    }
    const std::size_t after = std::min(bytes->size(), stored.size() + line.size() + kLineEnd.size());
    const std::string_view rest = std::string_view(*bytes).substr(after);
    return WriteFile(path, {stored, line, kLineEnd, rest}, error) ? UsageRecord::Added : UsageRecord::Failed;
}

void NewEntryLog::Write(std::string_view runDirectory, std::string_view line) {
    if (!opened_) {
        opened_ = true;
        SeedRandom();
        fileName_ = FreeLogName(runDirectory);
        const GbkText path = PathOf(runDirectory, fileName_);
        if (!fileName_.empty() && WriteFile(path, {})) file_.reset(OpenFile(path, OpenMode::ReadWrite));
    }
    WriteLine(file_.get(), {line});
}

} // namespace zhidu
