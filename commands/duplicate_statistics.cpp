#include "commands/duplicate_statistics.h"

#include "platform/files.h"
#include "text/entry_format.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace zhidu {
namespace {

struct KeyGroup {
    std::vector<std::size_t> lines; // in bank order
    std::size_t last = 0;
};

} // namespace

// Each key is computed once and the lines are grouped by hashing; the keys are upper-case letters,
// so their half-width, case-folded comparison is plain equality.
DuplicateReport DuplicateStatistics(const TextList& lines) {
    TextList keys;
    keys.reserve(lines.size());
    for (const GbkText& line : lines) keys.push_back(PinyinInitials(line));
    std::unordered_map<std::string_view, KeyGroup> groups;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        KeyGroup& group = groups[keys[i]];
        group.lines.push_back(i);
        group.last = i;
    }
    std::vector<const KeyGroup*> repeated; // ordered by last occurrence
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyGroup& group = groups[keys[i]];
        if (group.last == i && group.lines.size() > 1) repeated.push_back(&group);
    }
    DuplicateReport report;
    for (const KeyGroup* group : repeated) {
        const GbkText& key = keys[group->last];
        report.letterList.append(key).append("\r\n");
        report.duplicateText.append(key).append("\r\n");
        for (std::size_t i : group->lines) report.duplicateText.append(ToStandardForm(lines[i])).append("\r\n");
    }
    const GbkText count = IntToText(static_cast<std::int32_t>(repeated.size()));
    report.letterList += JoinTexts({"\xD6\xD8\xB8\xB4\xCC\xE2\xC4\xBF\xD7\xD6\xC4\xB8[", count, "]\xB8\xF6"}); // 重复题目字母[N]个
    report.duplicateText += JoinTexts({"\xD6\xD8\xB8\xB4\xCC\xE2\xC4\xBF[", count, "]\xB5\xC0"}); // 重复题目[N]道
    return report;
}

bool WriteDuplicateReport(const DuplicateReport& report, std::string_view runDirectory) {
    const bool letters = WriteFile(JoinTexts({runDirectory, kLetterListFile}), {report.letterList});
    const bool groups = WriteFile(JoinTexts({runDirectory, kDuplicateTextFile}), {report.duplicateText});
    return letters && groups;
}

} // namespace zhidu
