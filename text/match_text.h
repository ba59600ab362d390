// The characters best match compares: what carries a question's meaning once punctuation, spaces
// and full-width forms are set aside.
#pragma once

#include "text/gbk_text.h"

#include <cstdint>
#include <vector>

namespace zhidu {

// A Chinese character as lead byte * 256 + trail byte (0x8000 and up), or an ASCII letter or digit
// as its upper-case byte (below 0x80).
using MatchCode = std::uint16_t;

// The codes of `text`'s Chinese characters (double-byte characters outside the symbol rows A1 to
// A9) and ASCII letters and digits, in order; full-width letters and digits count as ASCII.
std::vector<MatchCode> MatchCharacters(std::string_view text);
// The same into `codes`, reusing its storage.
void AssignMatchCharacters(std::vector<MatchCode>& codes, std::string_view text);

// MatchCharacters(QuestionPart(line)) in one pass, into `codes`.
void AssignQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view line);
// The same after the codes already in `codes`.
void AppendQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view line);
// The codes of QuestionPart(ToLoadedLine(raw)) after those in `codes`, read off `raw` itself when
// its question part is in standard form already (as in most banks), without making the line:
// false, and `codes` as they were, when the line must be made first.
bool AppendLoadedQuestionMatchCharacters(std::vector<MatchCode>& codes, std::string_view raw);

// The question part of a bank line: the text before its first 【, or the whole line when it has
// none or begins with it.
std::string_view QuestionPart(std::string_view line);

} // namespace zhidu
