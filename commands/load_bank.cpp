/*
 * Turns raw bank text into bank lines. A main bank text has each CR LF line converted with
 * ToLoadedLine and appended, optionally followed by the duplicate filter. Saved banks and check
 * texts replace their bank with the split lines unchanged.
 */
#include "commands/load_bank.h"

#include "search/duplicate_filter.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

namespace zhidu {

TextList LoadedBankLines(std::string_view text) {
    TextList lines;
    for (std::string_view line : SplitLineViews(text))
        lines.push_back(ToLoadedLine(line));
    return lines;
}

void LoadMainBankText(Bank& mainBank, std::string_view text, bool removeDuplicates,
                      const Progress& progress) {
    const std::vector<std::string_view> lines = SplitLineViews(text);
    // Appending takes all the progress, or only its first half when the duplicate filter follows.
    const Progress appending = progress.Phase(0.0, removeDuplicates ? 0.5 : 1.0);
    // Room is reserved for the existing and new lines at once, with the text's byte size as the
    // size hint.
    mainBank.Reserve(mainBank.Size() + lines.size(), text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        appending.Step(i, lines.size());
        mainBank.Append(ToLoadedLine(lines[i]));
    }
    if (!removeDuplicates) return;
    // The lines are moved out of the bank, filtered and assigned back. The filter and the
    // reassignment share the last half of the progress.
    mainBank.Assign(RemoveDuplicateLines(mainBank.TakeLines(), progress.Phase(0.5, 0.75)),
                    progress.Phase(0.75, 1.0));
}

void LoadSavedBankText(Bank& mainBank, std::string_view text, const Progress& progress) {
    mainBank.Assign(SplitText(text, kLineEnd), progress);
}

void LoadCheckText(Bank& checkBank, std::string_view text, const Progress& progress) {
    checkBank.Assign(SplitText(text, kLineEnd), progress);
}

GbkText CheckButtonCaption(const Bank& checkBank) {
    // An empty bank shows the caption text; any other bank shows its line count.
    if (checkBank.Empty()) return GbkText(texts::kCheckCaption);
    return IntToText(static_cast<std::int32_t>(checkBank.Size()));
}

} // namespace zhidu
