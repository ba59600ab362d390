/*
 * Lower-cases each line of the text's standard form, reporting progress by how far into that
 * standard text each line starts.
 */
#include "commands/symbol_processing.h"

#include "text/entry_format.h"

namespace zhidu {

GbkText SymbolProcessedText(std::string_view text, const Progress& progress) {
    const GbkText standard = ToStandardForm(text);
    GbkText out;
    out.reserve(standard.size() + standard.size() / 16);
    for (std::string_view line : SplitLineViews(standard)) {
        // Each view points into `standard`, so the pointer difference is the line's byte offset.
        progress.Step(static_cast<std::size_t>(line.data() - standard.data()), standard.size());
        AppendLine(out, ToLowerCase(line));
    }
    return out;
}

} // namespace zhidu
