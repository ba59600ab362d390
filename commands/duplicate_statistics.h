// Duplicate statistics: the bank lines that share a pinyin key.
#pragma once

#include "platform/files.h"
#include "platform/progress.h"
#include "text/gbk_text.h"

namespace zhidu {

struct DuplicateReport {
    // Every key held by two or more lines, in the order of its last occurrence, each followed by
    // CR LF, then "重复题目字母[N]个" with no line end.
    GbkText letterList;
    // Each of those keys, then its lines in bank order and in standard form, each followed by
    // CR LF, then "重复题目[N]道" with no line end.
    GbkText duplicateText;
};

DuplicateReport DuplicateStatistics(const TextList& lines, const Progress& progress = {});

// Writes both report files into `runDirectory` (which ends in a separator) as one save: both new,
// or both as they were when either could not be written.
bool WriteDuplicateReport(const DuplicateReport& report, std::string_view runDirectory,
                          FileError* error = nullptr);

} // namespace zhidu
