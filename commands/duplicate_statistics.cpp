#include "commands/duplicate_statistics.h"

#include "platform/files.h"
#include "search/equal_groups.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zhidu {
namespace {

// The lines of the group whose last line is `last`, in bank order.
std::vector<std::uint32_t> GroupLines(const EqualGroups& groups, std::uint32_t last) {
    std::vector<std::uint32_t> members;
    for (std::uint32_t k = last; k != EqualGroups::kNone; k = groups.previous[k])
        members.push_back(k);
    std::reverse(members.begin(), members.end());
    return members;
}

} // namespace

// Each key is computed once and the lines are grouped by hashing; the keys are upper-case letters,
// so their half-width, case-folded comparison is plain equality.
DuplicateReport DuplicateStatistics(const TextList& lines, const Progress& progress) {
    TextList keys;
    keys.reserve(lines.size());
    const Progress keying = progress.Phase(0.0, 0.6);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        keying.Step(i, lines.size());
        keys.push_back(PinyinInitials(lines[i]));
    }
    const EqualGroups groups = GroupEqualTexts(
        keys.size(), [&keys](std::size_t i) { return std::string_view(keys[i]); }, true,
        progress.Phase(0.6, 0.7));
    DuplicateReport report;
    std::int32_t repeated = 0;
    const Progress writing = progress.Phase(0.7, 1.0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        writing.Step(i, lines.size());
        // Groups of two lines or more go in the order of their last line.
        if (!groups.IsLastOfItsGroup(i) || groups.previous[i] == EqualGroups::kNone) continue;
        ++repeated;
        AppendLine(report.letterList, keys[i]);
        AppendLine(report.duplicateText, keys[i]);
        for (const std::uint32_t k : GroupLines(groups, static_cast<std::uint32_t>(i)))
            AppendLine(report.duplicateText, ToStandardForm(lines[k]));
    }
    const GbkText count = IntToText(repeated);
    report.letterList += JoinTexts({texts::kLetterCountPrefix, count, texts::kLetterCountSuffix});
    report.duplicateText += JoinTexts({texts::kDuplicateCountPrefix, count, texts::kDuplicateCountSuffix});
    return report;
}

bool WriteDuplicateReport(const DuplicateReport& report, std::string_view runDirectory, FileError* error) {
    const GbkText letters = JoinTexts({runDirectory, texts::kLetterListFile});
    const GbkText groups = JoinTexts({runDirectory, texts::kDuplicateTextFile});
    return WriteFiles({{letters, report.letterList}, {groups, report.duplicateText}}, error);
}

} // namespace zhidu
