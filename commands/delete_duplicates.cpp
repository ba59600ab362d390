#include "commands/delete_duplicates.h"

#include "commands/containment_index.h"

#include <algorithm>

namespace zhidu {
namespace {

// An index sized for the whole bank. Bytes from 0x80 up come in pairs in Chinese text, so
// subtracting half of them counts the characters closely enough for sizing.
ContainmentIndex IndexFor(const TextList& lines, const Progress& progress) {
    std::size_t bytes = 0;
    std::size_t highBytes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        progress.Step(i, lines.size());
        bytes += lines[i].size() + 2;
        highBytes += static_cast<std::size_t>(std::count_if(lines[i].begin(), lines[i].end(), [](char c) {
            return IsLeadByte(static_cast<unsigned char>(c));
        }));
    }
    return ContainmentIndex(bytes, bytes - highBytes / 2, progress);
}

// Which lines stay. A line too short for the sampled index is watched from the start, up to the
// last such line seen for the first time: a later copy of it goes either way, since the first one
// was kept, or went because the kept text already held it.
std::vector<bool> LinesKept(const TextList& lines, const Progress& progress) {
    ContainmentIndex kept = IndexFor(lines, progress.Phase(0.0, 0.05));
    std::size_t lastWatched = 0;
    const Progress watching = progress.Phase(0.05, 0.1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        watching.Step(i, lines.size());
        const GbkText& line = lines[i];
        if (!line.empty() && !ContainmentIndex::Samples(line) && kept.Watch(line)) lastWatched = i;
    }
    std::vector<bool> keep(lines.size(), false);
    const Progress deciding = progress.Phase(0.1, 1.0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        deciding.Step(i, lines.size());
        if (!kept.Contains(lines[i])) {
            kept.Append(lines[i]);
            keep[i] = true;
        }
        if (i == lastWatched) kept.StopWatching();
    }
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

// Every line is looked up in the kept text as a whole, line ends included, so a line with CR or
// LF bytes that spans a line end is found as any other.
TextList DeleteDuplicates(const TextList& lines, const Progress& progress) {
    return KeptLines(
        lines, [&lines](std::size_t i) { return lines[i]; }, progress);
}

TextList DeleteDuplicates(TextList&& lines, const Progress& progress) {
    return KeptLines(
        lines, [&lines](std::size_t i) { return std::move(lines[i]); }, progress);
}

} // namespace zhidu
