/*
 * Edits the working bank by containment. Adding refuses a candidate that some line already
 * contains. Removing and replacing act on the line FindEntryLine picks. Every search is a linear
 * scan over the bank.
 */
#include "commands/entries.h"

#include "texts/window_texts.h"

namespace zhidu {

bool IsBlankQuestion(std::string_view question) {
    const GbkText text = RemoveAllSpaces(question);
    return text.empty() || text == texts::kQuestionBoxInitial;
}

bool AddEntryIfNew(Bank& bank, std::string_view candidate) {
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        if (FindText(bank.Line(i), candidate) != -1) return false;
    }
    bank.Append(GbkText(candidate));
    return true;
}

std::optional<std::size_t> FindEntryLine(const Bank& bank, std::string_view text, const Progress& progress) {
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        // Progress counts two full passes over 2 × Size, so the exact pass fills the first half.
        progress.Step(i, 2 * bank.Size());
        if (bank.Line(i) == text) return i;
    }
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        progress.Step(bank.Size() + i, 2 * bank.Size());
        if (FindText(bank.Line(i), text) != -1) return i;
    }
    return std::nullopt;
}

bool RemoveEntry(Bank& bank, std::string_view text, const Progress& progress) {
    // The empty text is refused here because FindEntryLine would otherwise pick the first
    // non-empty line, which contains it.
    if (text.empty()) return false;
    const std::optional<std::size_t> line = FindEntryLine(bank, text, progress);
    if (!line) return false;
    bank.RemoveAt(*line);
    return true;
}

bool ReplaceEntry(Bank& bank, std::string_view oldText, std::string_view newText) {
    if (oldText.empty() || newText.empty()) return false;
    const std::optional<std::size_t> line = FindEntryLine(bank, oldText);
    if (!line) return false;
    // Removing and then appending moves the replaced entry to the end of the bank.
    bank.RemoveAt(*line);
    bank.Append(GbkText(newText));
    return true;
}

} // namespace zhidu
