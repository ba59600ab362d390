#include "commands/load_bank.h"

#include "search/duplicate_filter.h"
#include "text/entry_format.h"

namespace zhidu {

TextList LoadedBankLines(std::string_view text) {
    TextList lines;
    for (std::string_view line : SplitLineViews(text)) lines.push_back(ToStandardForm(ToBankLine(line)));
    return lines;
}

void LoadMainBankText(Bank& mainBank, std::string_view text, bool removeDuplicates) {
    for (std::string_view line : SplitLineViews(text)) mainBank.Append(ToStandardForm(ToBankLine(line)));
    if (removeDuplicates) mainBank.Assign(RemoveDuplicateLines(mainBank.TakeLines()));
}

void LoadCheckText(Bank& checkBank, std::string_view text) { checkBank.Assign(SplitText(text, "\r\n")); }

GbkText CheckButtonCaption(const Bank& checkBank) {
    if (checkBank.Empty()) return "\xBA\xCB\xB6\xD4"; // 核对
    return IntToText(static_cast<std::int32_t>(checkBank.Size()));
}

} // namespace zhidu
