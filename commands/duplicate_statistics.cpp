#include "commands/duplicate_statistics.h"

#include "platform/files.h"
#include "text/entry_format.h"

#include <string_view>
#include <functional>
#include <vector>

namespace zhidu {
namespace {

// For every line, the index of the first line with the same key (open addressing over the keys).
std::vector<std::size_t> FirstWithSameKey(const TextList& keys) {
    std::size_t capacity = 16;
    while (capacity < 2 * keys.size()) capacity *= 2;
    constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
    std::vector<std::size_t> slots(capacity, kEmpty);
    std::vector<std::size_t> first(keys.size());
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::size_t s = hash(keys[i]) & (capacity - 1);
        while (slots[s] != kEmpty && keys[slots[s]] != keys[i]) s = (s + 1) & (capacity - 1);
        if (slots[s] == kEmpty) slots[s] = i;
        first[i] = slots[s];
    }
    return first;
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
    const std::vector<std::size_t> first = FirstWithSameKey(keys);
    // Per group (named by its first line): its size, its last line, and its lines chained in order.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> size(lines.size(), 0);
    std::vector<std::size_t> last(lines.size(), kNone);
    std::vector<std::size_t> next(lines.size(), kNone);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t g = first[i];
        if (last[g] != kNone) next[last[g]] = i;
        last[g] = i;
        ++size[g];
    }
    DuplicateReport report;
    std::int32_t repeated = 0;
    const Progress writing = progress.Phase(0.7, 1.0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        writing.Step(i, lines.size());
        const std::size_t g = first[i];
        if (last[g] != i || size[g] < 2) continue; // groups go in the order of their last line
        ++repeated;
        report.letterList.append(keys[i]).append("\r\n");
        report.duplicateText.append(keys[i]).append("\r\n");
        for (std::size_t k = g; k != kNone; k = next[k]) report.duplicateText.append(ToStandardForm(lines[k])).append("\r\n");
    }
    const GbkText count = IntToText(repeated);
    report.letterList += JoinTexts({"\xD6\xD8\xB8\xB4\xCC\xE2\xC4\xBF\xD7\xD6\xC4\xB8[", count, "]\xB8\xF6"}); // 重复题目字母[N]个
    report.duplicateText += JoinTexts({"\xD6\xD8\xB8\xB4\xCC\xE2\xC4\xBF[", count, "]\xB5\xC0"}); // 重复题目[N]道
    return report;
}

bool WriteDuplicateReport(const DuplicateReport& report, std::string_view runDirectory, FileError* error) {
    const GbkText letters = JoinTexts({runDirectory, kLetterListFile});
    const GbkText groups = JoinTexts({runDirectory, kDuplicateTextFile});
    return WriteFiles({{letters, report.letterList}, {groups, report.duplicateText}}, error);
}

} // namespace zhidu
