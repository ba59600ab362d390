#include "commands/symbol_processing.h"

#include "text/entry_format.h"

namespace zhidu {

GbkText SymbolProcessedText(std::string_view text) {
    const GbkText standard = ToStandardForm(text);
    GbkText out;
    out.reserve(standard.size() + standard.size() / 16);
    for (std::string_view line : SplitLineViews(standard)) out.append(ToLowerCase(line)).append("\r\n");
    return out;
}

} // namespace zhidu
