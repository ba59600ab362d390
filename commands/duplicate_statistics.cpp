/*
 * Groups bank lines by a key of their pinyin initials and writes the two duplicate reports.
 * DuplicateStatistics computes every line's key into a PackedTexts, then hands the keys to
 * DuplicateGroups. Its constructor groups equal keys and keeps two things: for each line, a link
 * back to the earlier line with the same key, and the last line of every group that has a link.
 * The two writers then walk those links. WriteDuplicateText fetches lines by index through LineAt,
 * so the caller need not hold the bank.
 */
#include "commands/duplicate_statistics.h"

#include "platform/files.h"
#include "search/equal_groups.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zhidu {

GbkText DuplicateGroups::KeyOf(std::string_view line) {
    return PinyinInitials(line);
}

// The keys are upper-case letters, so their half-width, case-folded comparison is plain equality
// and they are grouped by hashing. Only what the reports need of the groups is kept.
DuplicateGroups::DuplicateGroups(PackedTexts keys, const Progress& progress) : keys_(std::move(keys)) {
    EqualGroups groups = GroupEqualTexts(
        keys_.Size(), [this](std::size_t i) { return keys_.At(i); }, true, progress);
    for (std::size_t i = 0; i < keys_.Size(); ++i) {
        // Groups of two lines or more go in the order of their last line.
        if (groups.IsLastOfItsGroup(i) && groups.previous[i] != EqualGroups::kNone)
            lastOfGroups_.push_back(static_cast<std::uint32_t>(i));
    }
    // The move comes after the loop because the loop still reads groups.previous.
    previous_ = std::move(groups.previous);
}

void DuplicateGroups::WriteLetterList(const Sink& sink) const {
    for (const std::uint32_t last : lastOfGroups_) {
        sink(keys_.At(last));
        sink(kLineEnd);
    }
    const GbkText count = IntToText(static_cast<std::int32_t>(lastOfGroups_.size()));
    sink(JoinTexts({texts::kLetterCountPrefix, count, texts::kLetterCountSuffix}));
}

void DuplicateGroups::WriteDuplicateText(const LineAt& lineAt, const Sink& sink,
                                         const Progress& progress) const {
    std::vector<std::uint32_t> members;
    GbkText standard;
    for (std::size_t g = 0; g < lastOfGroups_.size(); ++g) {
        progress.Step(g, lastOfGroups_.size());
        const std::uint32_t last = lastOfGroups_[g];
        sink(keys_.At(last));
        sink(kLineEnd);
        members.clear();
        for (std::uint32_t k = last; k != EqualGroups::kNone; k = previous_[k])
            members.push_back(k);
        // Reverse iteration restores bank order, so the lines are written as 0, 3, 7.
        for (auto k = members.rbegin(); k != members.rend(); ++k) {
            // Each line is put in standard form before the next lineAt call, since the view may
            // end at that call. `standard` is one buffer reused for every line.
            AssignStandardForm(standard, lineAt(*k));
            sink(standard);
            sink(kLineEnd);
        }
    }
    const GbkText count = IntToText(static_cast<std::int32_t>(lastOfGroups_.size()));
    sink(JoinTexts({texts::kDuplicateCountPrefix, count, texts::kDuplicateCountSuffix}));
}

DuplicateReport DuplicateStatistics(const TextList& lines, const Progress& progress) {
    PackedTexts keys;
    // Progress is split 0 to 0.6 for keying, 0.6 to 0.7 for grouping and 0.7 to 1.0 for writing
    // the text report; the letter list gets no share.
    const Progress keying = progress.Phase(0.0, 0.6);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        keying.Step(i, lines.size());
        keys.Append(DuplicateGroups::KeyOf(lines[i]));
    }
    const DuplicateGroups groups(std::move(keys), progress.Phase(0.6, 0.7));
    DuplicateReport report;
    // The letter list needs only the keys. The duplicate text also needs the lines, which are read
    // back from `lines` by index.
    groups.WriteLetterList([&report](std::string_view piece) { report.letterList += piece; });
    groups.WriteDuplicateText([&lines](std::size_t k) { return std::string_view(lines[k]); },
                              [&report](std::string_view piece) { report.duplicateText += piece; },
                              progress.Phase(0.7, 1.0));
    return report;
}

bool WriteDuplicateReport(const DuplicateReport& report, std::string_view runDirectory, FileError* error) {
    // The directory is joined directly with each file name, which relies on `runDirectory` ending
    // in a separator.
    const GbkText letters = JoinTexts({runDirectory, texts::kLetterListFile});
    const GbkText groups = JoinTexts({runDirectory, texts::kDuplicateTextFile});
    return WriteFiles({{letters, report.letterList}, {groups, report.duplicateText}}, error);
}

} // namespace zhidu
