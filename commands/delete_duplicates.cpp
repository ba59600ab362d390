#include "commands/delete_duplicates.h"

#include <algorithm>

namespace zhidu {
namespace {

// Which lines stay.
std::vector<bool> LinesKept(const TextList& lines, const Progress& progress) {
    const LinePasses passes = [&lines](const std::function<void(std::string_view)>& visit) {
        for (const GbkText& line : lines)
            visit(line);
    };
    std::size_t counted = 0;
    ContainmentIndex kept = IndexForLines(passes, lines.size(), counted, progress.Phase(0.0, 0.05));
    std::vector<bool> keep(lines.size(), false);
    const Progress deciding = progress.Phase(0.05, 1.0);
    KeepDistinctLines(
        passes, lines.size(), kept, [&keep](std::size_t i) { keep[i] = true; }, deciding);
    kept.Release([&] { deciding.Waited(lines.size(), lines.size()); });
    return keep;
}

// The kept lines, each taken (copied or moved) out of `lines` by `take`. The kept text is split at
// CR LF again, which merges a line ending in a lone lead byte; whether that changes anything is
// checked line by line here, so that a long list is looked at with progress.
template <class Take> TextList KeptLines(const TextList& lines, Take take, const Progress& progress) {
    const std::vector<bool> keep = LinesKept(lines, progress.Phase(0.0, 0.9));
    TextList kept;
    kept.reserve(static_cast<std::size_t>(std::count(keep.begin(), keep.end(), true)));
    bool rejoin = false;
    const Progress collecting = progress.Phase(0.9, 1.0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        collecting.Step(i, lines.size());
        if (!keep[i]) continue;
        kept.push_back(take(i));
        rejoin = rejoin || !RejoinsAsItself(kept.back());
    }
    if (rejoin) return RejoinLines(std::move(kept));
    return kept;
}

} // namespace

// Bytes from 0x80 up come in pairs in Chinese text, so subtracting half of them counts the
// characters closely enough for sizing.
ContainmentIndex IndexForLines(const LinePasses& passes, std::size_t lineCount, std::size_t& counted,
                               const Progress& progress) {
    std::size_t bytes = 0;
    std::size_t highBytes = 0;
    counted = 0;
    passes([&](std::string_view line) {
        progress.Step(counted++, lineCount);
        bytes += line.size() + 2;
        highBytes += static_cast<std::size_t>(std::count_if(
            line.begin(), line.end(), [](char c) { return IsLeadByte(static_cast<unsigned char>(c)); }));
    });
    return ContainmentIndex(bytes, bytes - highBytes / 2, progress);
}

// A line too short for the sampled index is watched from the start, up to the last such line seen
// for the first time: a later copy of it goes either way, since the first one was kept, or went
// because the kept text already held it. Every line is looked up in the kept text as a whole, line
// ends included, so a line with CR or LF bytes that spans a line end is found as any other.
void KeepDistinctLines(const LinePasses& passes, std::size_t lineCount, ContainmentIndex& kept,
                       const std::function<void(std::size_t line)>& onKept, const Progress& progress) {
    std::size_t lastWatched = 0;
    std::size_t i = 0;
    const Progress watching = progress.Phase(0.0, 0.05);
    passes([&](std::string_view line) {
        watching.Step(i, lineCount);
        if (!line.empty() && !ContainmentIndex::Samples(line) && kept.Watch(line)) lastWatched = i;
        ++i;
    });
    i = 0;
    const Progress deciding = progress.Phase(0.05, 1.0);
    passes([&](std::string_view line) {
        deciding.Step(i, lineCount);
        if (!kept.Contains(line)) {
            kept.Append(line);
            onKept(i);
        }
        if (i == lastWatched) kept.StopWatching();
        ++i;
    });
}

TextList DeleteDuplicates(const TextList& lines, const Progress& progress) {
    return KeptLines(
        lines, [&lines](std::size_t i) { return lines[i]; }, progress);
}

TextList DeleteDuplicates(TextList&& lines, const Progress& progress) {
    return KeptLines(
        lines, [&lines](std::size_t i) { return std::move(lines[i]); }, progress);
}

} // namespace zhidu
