#include "commands/delete_duplicates.h"

#include "commands/containment_index.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace zhidu {
namespace {

// Whether a line goes by the rule for lines the index cannot sample: non-empty, without CR and LF.
bool IsShortLine(std::string_view line) {
    return !line.empty() && line.find_first_of("\r\n") == std::string_view::npos && !ContainmentIndex::Samples(line);
}

// Lines too short for the index are decided up front. Such a line goes exactly when some earlier
// line holds it: a line that went is held by a kept line, which then holds the short line too. So
// one pass looks up every substring of a short line's length in the lines before the last short
// line's first appearance, where scanning the kept lines for each short line would take time that
// grows with the square of the bank. The result: for each short line, its first index, and whether
// a line before that holds it.
struct ShortLine {
    std::size_t first;
    bool heldBefore = false;
};
std::unordered_map<std::string_view, ShortLine> DecideShortLines(const TextList& lines) {
    std::unordered_map<std::string_view, ShortLine> shortLines;
    std::set<std::size_t> lengths;
    std::size_t scanEnd = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsShortLine(lines[i]) || !shortLines.try_emplace(lines[i], ShortLine{i}).second) continue;
        lengths.insert(lines[i].size());
        scanEnd = i;
    }
    for (std::size_t j = 0; j < scanEnd; ++j) {
        const std::string_view line = lines[j];
        for (std::size_t p = 0; p < line.size(); p += 1 + (static_cast<unsigned char>(line[p]) >> 7)) {
            for (const std::size_t length : lengths) {
                if (p + length > line.size()) break;
                const auto it = shortLines.find(line.substr(p, length));
                if (it != shortLines.end() && j < it->second.first) it->second.heldBefore = true;
            }
        }
    }
    return shortLines;
}

} // namespace

// A line without CR and LF bytes can only occur inside one kept line, since every kept line is
// followed by CR LF; those lines are looked up in an index of the kept lines. A line with a CR or
// LF may span a line end and is looked up in the kept text itself, built when first needed.
TextList DeleteDuplicates(const TextList& lines, const Progress& progress) {
    const std::unordered_map<std::string_view, ShortLine> shortLines = DecideShortLines(lines);
    ContainmentIndex index(lines.size(), progress);
    TextList kept;
    GbkText keptText;
    std::size_t inKeptText = 0; // kept lines already joined into keptText
    for (std::size_t i = 0; i < lines.size(); ++i) {
        progress.Step(i, lines.size());
        const GbkText& line = lines[i];
        if (line.empty()) {
            if (!kept.empty()) continue;
            index.Add(line);
        } else if (IsShortLine(line)) {
            const ShortLine& decided = shortLines.at(line);
            if (decided.first != i || decided.heldBefore) continue;
        } else if (line.find_first_of("\r\n") == std::string::npos) {
            if (!index.AddIfNotContained(line)) continue;
        } else {
            for (; inKeptText < kept.size(); ++inKeptText) keptText.append(kept[inKeptText]).append("\r\n");
            if (FindText(keptText, line) != -1) continue;
            index.Add(line);
        }
        kept.push_back(line);
    }
    // The kept text is split at CR LF again, which merges a line ending in a lone lead byte.
    return RejoinLines(std::move(kept));
}

} // namespace zhidu
