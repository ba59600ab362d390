// Adding, finding and replacing lines of the working bank. Containment is FindText's: byte-exact,
// a match begins only at a character boundary, and the empty text is in every non-empty line.
#pragma once

#include "bank/bank.h"

#include <optional>

namespace zhidu {

// Whether the question box's text `question` holds no question: nothing but spaces, or still the
// box's initial hint. Such an entry is never stored.
bool IsBlankQuestion(std::string_view question);

// Appends `candidate` unless some bank line contains it; true when it was appended.
bool AddEntryIfNew(Bank& bank, std::string_view candidate);

// The line a delete or modify command acts on for `text`: a line equal to it, else the first
// line that contains it; none when no line does.
std::optional<std::size_t> FindEntryLine(const Bank& bank, std::string_view text,
                                         const Progress& progress = {});

// Removes the line FindEntryLine gives for `text`. The empty text names no line, although every
// line contains it. True when a line went.
bool RemoveEntry(Bank& bank, std::string_view text, const Progress& progress = {});

// Moves the line FindEntryLine gives for `oldText` to the end of the bank as `newText`. Refused,
// leaving the bank as it is, when either text is empty or no line holds `oldText`.
bool ReplaceEntry(Bank& bank, std::string_view oldText, std::string_view newText);

} // namespace zhidu
