// Duplicate statistics: the bank lines that share a pinyin key.
#pragma once

#include "platform/files.h"
#include "platform/progress.h"
#include "text/gbk_text.h"
#include "text/packed_texts.h"

#include <cstdint>
#include <functional>
#include <vector>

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

// The same statistics made in steps, for a bank too large to hold whole: the key of every line,
// then each report handed over in pieces, the lines of the groups asked for one at a time.
class DuplicateGroups {
  public:
    // Receives a piece of a report.
    using Sink = std::function<void(std::string_view piece)>;
    // Line `k` of the bank; the view may end at the next call.
    using LineAt = std::function<std::string_view(std::size_t k)>;

    // Each line's key, in bank order.
    explicit DuplicateGroups(PackedTexts keys, const Progress& progress = {});
    // The key of a line.
    static GbkText KeyOf(std::string_view line);

    void WriteLetterList(const Sink& sink) const;
    void WriteDuplicateText(const LineAt& lineAt, const Sink& sink, const Progress& progress = {}) const;

  private:
    PackedTexts keys_;
    std::vector<std::uint32_t> lastOfGroups_; // the last line of each group of two or more, in order
    std::vector<std::uint32_t> previous_;     // line -> the line before it with its key, or kNone
};

// Writes both report files into `runDirectory` (which ends in a separator) as one save: both new,
// or both as they were when either could not be written.
bool WriteDuplicateReport(const DuplicateReport& report, std::string_view runDirectory,
                          FileError* error = nullptr);

} // namespace zhidu
