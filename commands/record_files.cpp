#include "commands/record_files.h"

#include "platform/process.h"
#include "text/entry_format.h"

#include <algorithm>

namespace zhidu {
namespace {

GbkText PathOf(std::string_view runDirectory, std::string_view name) { return JoinTexts({runDirectory, name}); }

// A name that no earlier run's log has: drawn at random, and when draws keep hitting taken
// names, the next free number after the last draw. Empty when all are taken.
GbkText FreeLogName(std::string_view runDirectory) {
    constexpr int kFirst = 10000;
    constexpr int kCount = 90000;
    int n = RandomInRange(kFirst, kFirst + kCount - 1);
    for (int attempt = 0; attempt < kCount + 100; ++attempt) {
        GbkText name = JoinTexts({kNewEntryLogPrefix, IntToText(n), ".txt"});
        if (!FileExists(PathOf(runDirectory, name))) return name;
        n = attempt < 100 ? RandomInRange(kFirst, kFirst + kCount - 1) : kFirst + (n - kFirst + 1) % kCount;
    }
    return {};
}

} // namespace

bool SaveMainBank(const Bank& bank, std::string_view runDirectory) {
    GbkText text;
    for (const GbkText& line : bank.Lines()) text.append(line).append("\r\n");
    return WriteFile(PathOf(runDirectory, kSavedBankFile), {text});
}

bool RecordError(std::string_view runDirectory, std::string_view text) {
    const GbkText path = PathOf(runDirectory, kErrorRecordFile);
    ByteBuffer old;
    if (FileExists(path)) {
        const FileNumber file = OpenFile(path, 1);
        if (file == 0) return false;
        old = ReadText(file);
        CloseFile(file);
    }
    return WriteFile(path, {text, "\r\n", old});
}

UsageRecord RecordUsage(std::string_view runDirectory, std::string_view text) {
    const GbkText path = PathOf(runDirectory, kUsageRecordFile);
    GbkText stored;
    if (FileExists(path)) {
        const FileNumber file = OpenFile(path, 1);
        if (file == 0) return UsageRecord::Failed;
        stored = ReadText(file);
        CloseFile(file);
    }
    const GbkText line = ToBankLine(text);
    const GbkText key = PinyinInitials(line);
    for (const GbkText& recorded : SplitText(stored, "\r\n")) {
        if (PinyinInitials(recorded) == key) return UsageRecord::Refused;
    }
    return WriteFile(path, {stored, line, "\r\n"}) ? UsageRecord::Added : UsageRecord::Failed;
}

NewEntryLog::~NewEntryLog() { CloseFile(file_); }

void NewEntryLog::Write(std::string_view runDirectory, std::string_view line) {
    if (!opened_) {
        opened_ = true;
        SeedRandom();
        fileName_ = FreeLogName(runDirectory);
        const GbkText path = PathOf(runDirectory, fileName_);
        if (!fileName_.empty() && WriteFile(path, {})) file_ = OpenFile(path, 3);
    }
    WriteLine(file_, {line});
}

} // namespace zhidu
