// The record files in the run directory. Every file is written whole and atomically, so a crash
// or a full disk leaves the previous content; `runDirectory` ends in a path separator.
#pragma once

#include "bank/bank.h"
#include "platform/files.h"
#include "platform/owned_file.h"

namespace zhidu {

// The commands below fail (and leave their file as it was) when the file cannot be read whole or
// written; `error` then says why.

// Writes the bank, each line followed by CR LF, to 修改过的题库.txt; false when it could not.
bool SaveMainBank(const Bank& bank, std::string_view runDirectory, FileError* error = nullptr);

// Keeps the saved bank an earlier run left, before this run's first save replaces it: as
// 修改过的题库-YYYYMMDD-HHMMSS.txt beside it (the file's modification time, local time), of which
// only the newest kKeptBankCopies stay.
class EarlierSavedBank {
  public:
    static constexpr std::size_t kKeptBankCopies = 5;

    // Run before every save of the bank; only the first that finds the saved bank there (or finds it
    // missing) does anything. False when the saved bank could not be copied: the save must not go on,
    // and the next save tries again.
    bool KeepBeforeSave(std::string_view runDirectory, FileError* error = nullptr);

  private:
    bool kept_ = false;
};

// Puts `text` and CR LF in front of 错误题目答案.txt, so the newest record comes first.
bool RecordError(std::string_view runDirectory, std::string_view text, FileError* error = nullptr);

enum class UsageRecord { Added, Refused, Failed };
// Adds the bank-line form of `text` to vu使用记录.txt unless a recorded line has the same pinyin
// initials.
UsageRecord RecordUsage(std::string_view runDirectory, std::string_view text, FileError* error = nullptr);

// The log of the lines entered in one run: 新录入题目 + five random digits + .txt, created at the
// first entry under a name no earlier run's log has, held open and written line by line.
class NewEntryLog {
  public:
    // Writes `line` and CR LF; the first call creates the log (and seeds the random generator).
    void Write(std::string_view runDirectory, std::string_view line);
    // The log's file name (GBK, without the folder), empty before the first entry.
    const GbkText& FileName() const { return fileName_; }

  private:
    bool opened_ = false; // set after the first attempt, even a failed one
    OwnedFile file_;
    GbkText fileName_;
};

} // namespace zhidu
