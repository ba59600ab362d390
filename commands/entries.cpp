#include "commands/entries.h"

namespace zhidu {

bool AddEntryIfNew(Bank& bank, std::string_view candidate) {
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        if (FindText(bank.Line(i), candidate) != -1) return false;
    }
    bank.Append(GbkText(candidate));
    return true;
}

std::optional<std::size_t> FindEntryLine(const Bank& bank, std::string_view text) {
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        if (bank.Line(i) == text) return i;
    }
    for (std::size_t i = 0; i < bank.Size(); ++i) {
        if (FindText(bank.Line(i), text) != -1) return i;
    }
    return std::nullopt;
}

} // namespace zhidu
