// Loading bank texts into the banks.
#pragma once

#include "bank/bank.h"

namespace zhidu {

// Where the lines loaded into the main bank come from.
enum class BankSource { DefaultBank, ChosenFile };

// Every line of `text` (split at CR LF) as its bank line in standard form: the lines loading the
// text gives, without a bank's search keys.
TextList LoadedBankLines(std::string_view text);

// Appends every line of `text` (split at CR LF) to the main bank as its bank line in standard
// form; then, with `removeDuplicates`, keeps one line per distinct value (duplicate filter).
void LoadMainBankText(Bank& mainBank, std::string_view text, bool removeDuplicates,
                      const Progress& progress = {});

// Replaces the main bank by the lines of `text`, a bank a run saved, unchanged: the working bank as
// that run left it.
void LoadSavedBankText(Bank& mainBank, std::string_view text, const Progress& progress = {});

// Replaces the check bank by the lines of `text`, unchanged.
void LoadCheckText(Bank& checkBank, std::string_view text, const Progress& progress = {});

// The caption of the check button: the size of the check bank, or "核对" when it is empty.
GbkText CheckButtonCaption(const Bank& checkBank);

} // namespace zhidu
