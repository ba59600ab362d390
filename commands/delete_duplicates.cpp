#include "commands/delete_duplicates.h"

#include "commands/containment_index.h"

namespace zhidu {

// A line without CR and LF bytes can only occur inside one kept line, since every kept line is
// followed by CR LF; those lines are looked up in an index of the kept lines. A line with a CR or
// LF may span a line end and is looked up in the kept text itself, built when first needed.
TextList DeleteDuplicates(const TextList& lines, const Progress& progress) {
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
