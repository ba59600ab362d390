/*
 * Reads answers and answer keys out of GBK question text: single-choice or multiple-choice letters
 * A–F, true/false words, labelled answers, explanation labels, answers in brackets at the end of a
 * question, and key lines such as "1.A 2.BD" or "1-5 BCADA". The scanners work on byte offsets.
 * Each width helper returns 0 when nothing matches, so the Skip loops and the callers can chain
 * them. Parsers that fail return npos or nullopt. Letter answers always pass through
 * SortedLetters, so "DBA" and "A B D" both give "ABD".
 */
#include "commands/answer_forms.h"

#include "search/word_list.h"
#include "text/entry_format.h"
#include "texts/import_words.h"

#include <algorithm>

namespace zhidu {
namespace {

// These marks are matched as byte prefixes of the GBK text, so each one covers its full multi-byte
// width.
constexpr std::string_view kEnumerationComma = "\xA1\xA2"; // 、
constexpr std::string_view kCheck = "\xA1\xCC";            // √
constexpr std::string_view kCross = "\xA1\xC1";            // ×
constexpr std::string_view kWaveDash = "\xA1\xAB";         // ～
constexpr std::string_view kDash = "\xA1\xAA";             // —
constexpr std::string_view kTo = "\xD6\xC1";               // 至

// Each word list is built on first use and then shared. LongestAt gives the longest entry that
// starts at a position, and its length is 0 when no entry starts there.
const WordList& AnswerLabels() {
    static const WordList labels(texts::kAnswerLabels);
    return labels;
}
const WordList& ExplanationLabels() {
    static const WordList labels(texts::kExplanationLabels);
    return labels;
}
const WordList& KeyTitles() {
    static const WordList titles(texts::kAnswerKeyTitles);
    return titles;
}

// Only A–F count as option letters. Lowercase letters and G onwards are not answers, so "ABG"
// fails AllLetters.
bool IsLetter(char c) {
    return c >= 'A' && c <= 'F';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Marks where an ASCII word ends, so that a letter run is only accepted when it stands as a whole
// word.
bool IsAsciiWordByte(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of a space, tab or full-width space at `at`, or 0.
std::size_t SpaceAt(std::string_view text, std::size_t at) {
    // Checks the bound before indexing, so a call at the end of the text returns 0 and stops the
    // Skip loops.
    if (at >= text.size()) return 0;
    if (text[at] == ' ' || text[at] == '\t') return 1;
    return text.substr(at).starts_with(kFullWidthSpace) ? kFullWidthSpace.size() : 0;
}

// The length of what may stand between answers: spaces, commas, semicolons, 、 and bars.
std::size_t SeparatorAt(std::string_view text, std::size_t at) {
    if (const std::size_t space = SpaceAt(text, at)) return space;
    if (at >= text.size()) return 0;
    if (text[at] == ',' || text[at] == ';' || text[at] == '|' || text[at] == '/') return 1;
    return text.substr(at).starts_with(kEnumerationComma) ? kEnumerationComma.size() : 0;
}

std::size_t SkipSeparators(std::string_view text, std::size_t at) {
    // Ends because every non-zero width moves `at` forward, and SeparatorAt returns 0 at or past
    // the end.
    while (const std::size_t width = SeparatorAt(text, at))
        at += width;
    return at;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (const std::size_t width = SpaceAt(text, at))
        at += width;
    return at;
}

// The run of ASCII letters and digits at `at`.
std::size_t WordEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsAsciiWordByte(text[at]))
        ++at;
    return at;
}

// One to six option letters and nothing else. "BCADA" passes, while "" and "ABCDEFA" fail.
bool AllLetters(std::string_view word) {
    return !word.empty() && word.size() <= 6 && std::all_of(word.begin(), word.end(), IsLetter);
}

GbkText SortedLetters(GbkText letters) {
    // Sorting and then removing repeats makes answers compare regardless of order. For example,
    // "BAD" becomes "ABD" and "AAB" becomes "AB".
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

// `words` is a '|'-separated list. The upper-cased text must equal one alternative exactly. For
// "T|TRUE" and "true", "TRUE" matches the second alternative. When no '|' is left, find returns
// npos and min clamps it to the size, so the last alternative is checked and begin then passes the
// end.
bool MatchesWord(std::string_view text, std::string_view words) {
    const GbkText upper = ToUpperCase(text);
    for (std::size_t begin = 0; begin <= words.size();) {
        const std::size_t end = std::min(words.find('|', begin), words.size());
        if (words.substr(begin, end - begin) == upper) return true;
        begin = end + 1;
    }
    return false;
}

// The answers of one unit of a run such as "BCADA" or "√×√": its length, and the answer.
std::size_t RunUnitAt(std::string_view run, std::size_t at, GbkText& answer) {
    // Needs at < run.size(), which the caller ensures. A letter is a one-byte unit. The check and
    // cross marks, or the true/false words themselves, give a true/false answer. Anything else
    // returns 0 and ends the run.
    if (IsLetter(run[at])) {
        answer.assign(1, run[at]);
        return 1;
    }
    const std::string_view rest = run.substr(at);
    for (const auto& [symbol, word] :
         {std::pair{kCheck, kTrueAnswer}, std::pair{kCross, kFalseAnswer},
          std::pair{kTrueAnswer, kTrueAnswer}, std::pair{kFalseAnswer, kFalseAnswer}}) {
        if (rest.starts_with(symbol)) {
            answer = word;
            return symbol.size();
        }
    }
    return 0;
}

// One answer of a key at `at`: letters, or a true/false word; its end, or npos.
std::size_t KeyAnswerAt(std::string_view text, std::size_t at, GbkText& answer) {
    // An ASCII word must be all letters or a true/false word, or the answer fails. Nothing else is
    // tried after that.
    const std::size_t word = WordEnd(text, at);
    if (word > at) {
        const std::string_view letters = text.substr(at, word - at);
        if (AllLetters(letters)) {
            answer = SortedLetters(GbkText(letters));
        } else if (const auto truth = TrueFalseAnswer(letters)) {
            answer = *truth;
        } else {
            return std::string_view::npos;
        }
        return word;
    }
    // With no ASCII word, a two-character GBK word (4 bytes) is tried before a one-character word
    // (2 bytes), so the longer word wins. Each width needs a lead byte where its last character
    // would start.
    for (std::size_t width : {std::size_t{4}, std::size_t{2}}) {
        if (at + width > text.size() || !IsLeadByte(static_cast<unsigned char>(text[at + width - 2])))
            continue;
        if (const auto truth = TrueFalseAnswer(text.substr(at, width))) {
            answer = *truth;
            return at + width;
        }
    }
    return std::string_view::npos;
}

std::size_t RangeMarkAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == '-' || text[at] == '~' || text[at] == '_') return 1;
    for (std::string_view mark : {kWaveDash, kDash, kTo}) {
        if (text.substr(at).starts_with(mark)) return mark.size();
    }
    return 0;
}

std::size_t NumberEnd(std::string_view text, std::size_t at) {
    std::size_t end = at;
    // Stops at five digits, so the later stoi gets at most 99999 and cannot overflow an int.
    while (end < text.size() && IsDigit(text[end]) && end - at < 5)
        ++end;
    return end;
}

// The answers of "1-5 BCADA" (one unit each) or "1-3 AB C ABD" (one word each) from `at`.
std::size_t RangeAnswersAt(std::string_view text, std::size_t at, int first, int last,
                           std::vector<KeyEntry>& entries) {
    // First tries a packed run of `count` units that ends at the text's end or at a separator. For
    // "1-5 BCADA" this gives 1:B, 2:C, 3:A, 4:D, 5:A.
    const int count = last - first + 1;
    std::size_t end = at;
    std::vector<GbkText> units;
    while (end < text.size() && static_cast<int>(units.size()) < count) {
        GbkText answer;
        const std::size_t width = RunUnitAt(text, end, answer);
        if (width == 0) break;
        units.push_back(answer);
        end += width;
    }
    if (static_cast<int>(units.size()) == count && (end == text.size() || SeparatorAt(text, end) > 0)) {
        for (int i = 0; i < count; ++i)
            entries.push_back({first + i, units[static_cast<std::size_t>(i)]});
        return end;
    }
    // Otherwise reads `count` key answers, each separated from the last. For "1-3 BCADA" the
    // packed try stops at D with no separator after it, and here "BCADA" reads as "ABCD" with no
    // room for answer 2, so the result is npos. Entries already pushed are dropped because
    // AnswerKeyLine then returns nullopt.
    end = at;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            const std::size_t next = SkipSeparators(text, end);
            if (next == end) return std::string_view::npos;
            end = next;
        }
        GbkText answer;
        end = KeyAnswerAt(text, end, answer);
        if (end == std::string_view::npos) return end;
        entries.push_back({first + i, answer});
    }
    return end;
}

} // namespace

std::string_view TrimSpaces(std::string_view text) {
    // The front skips spaces, tabs and full-width spaces. The back also drops '\r', so CR LF lines
    // trim cleanly.
    std::size_t begin = SkipSpaces(text, 0);
    std::size_t end = text.size();
    while (end > begin) {
        if (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r') {
            --end;
        } else if (text.substr(begin, end - begin).ends_with(kFullWidthSpace) &&
                   StartsCharacter(text, end - 2, begin)) {
            end -= 2;
        } else {
            break;
        }
    }
    return text.substr(begin, end - begin);
}

std::optional<GbkText> AnswerLetters(std::string_view answer) {
    const std::string_view text = TrimSpaces(answer);
    GbkText letters;
    std::size_t at = 0;
    // Gathers letter words joined by separators and stops at the first word that is not letters,
    // or at a word with no separator after it. For example, "B, A D" gives "ABD" and "AB 3" gives
    // "AB".
    while (at < text.size()) {
        const std::size_t end = WordEnd(text, at);
        if (end == at || !AllLetters(text.substr(at, end - at))) break;
        letters.append(text.substr(at, end - at));
        at = SkipSeparators(text, end);
        if (at == end) break;
    }
    if (letters.empty()) return std::nullopt;
    return SortedLetters(letters);
}

std::optional<GbkText> OnlyLetters(std::string_view text) {
    const std::string_view trimmed = TrimSpaces(text);
    GbkText letters;
    for (std::size_t at = 0; at < trimmed.size();) {
        if (IsLetter(trimmed[at])) {
            letters.push_back(trimmed[at++]);
            // A letter run straight into a digit or a lowercase letter, such as "A1" or "Ab",
            // means the text is not an answer.
            if (at < trimmed.size() && IsAsciiWordByte(trimmed[at]) && !IsLetter(trimmed[at]))
                return std::nullopt;
            continue;
        }
        const std::size_t separator = SeparatorAt(trimmed, at);
        if (separator == 0) return std::nullopt;
        at += separator;
    }
    // The count is checked before repeats are removed, so seven letters such as "A B C D E F A"
    // are refused.
    if (letters.empty() || letters.size() > 6) return std::nullopt;
    return SortedLetters(letters);
}

std::optional<std::string_view> TrueFalseAnswer(std::string_view text) {
    std::string_view trimmed = TrimSpaces(text);
    // One trailing period is allowed, as in "T.".
    if (trimmed.ends_with('.')) trimmed.remove_suffix(1);
    if (trimmed.empty()) return std::nullopt;
    if (MatchesWord(trimmed, texts::kTrueWords)) return kTrueAnswer;
    if (MatchesWord(trimmed, texts::kFalseWords)) return kFalseAnswer;
    return std::nullopt;
}

std::optional<AnswerLabel> FindAnswerLabel(std::string_view line) {
    const std::size_t lineStart = SkipSpaces(line, 0);
    // Moves forward one character at a time. Each position may open a bracket ([ or the full-width
    // mark) before a label is looked up after it.
    for (std::size_t at = 0; at < line.size(); at += CharacterWidth(line, at)) {
        const bool bracketed = line.substr(at).starts_with(kOpenMark) || line[at] == '[';
        const std::size_t labelAt = at + (bracketed ? (line[at] == '[' ? 1 : kOpenMark.size()) : 0);
        const std::size_t length = AnswerLabels().LongestAt(line, labelAt).length;
        if (length == 0) continue;
        std::size_t after = labelAt + length;
        if (bracketed) {
            if (line.substr(after).starts_with(kCloseMark))
                return AnswerLabel{at, SkipSpaces(line, after + 2)};
            if (after < line.size() && line[after] == ']')
                return AnswerLabel{at, SkipSpaces(line, after + 1)};
            continue;
        }
        // A colon right after the label marks an answer that starts after the colon and any
        // spaces.
        if (after < line.size() && line[after] == ':') return AnswerLabel{at, SkipSpaces(line, after + 1)};
        if (length < 4) continue; // 答 alone is a label only with its colon
        // A label followed by a space is accepted at the line's start, or after a space when the
        // rest of the line is only letters or a true/false word.
        if (SpaceAt(line, after) > 0) {
            // After other text (the options), only an answer that is letters or a true/false word.
            const std::string_view answer = TrimSpaces(line.substr(after));
            const bool spaced = at > 0 && (line[at - 1] == ' ' || line[at - 1] == '\t');
            if (at == lineStart || (spaced && (OnlyLetters(answer) || TrueFalseAnswer(answer))))
                return AnswerLabel{at, SkipSpaces(line, after)};
        }
        // A letter word glued to the label, ending at the line's end or at a space, is the answer
        // itself. The answer starts at `after`.
        const std::size_t word = WordEnd(line, after);
        if (word > after && AllLetters(line.substr(after, word - after)) &&
            (word == line.size() || SpaceAt(line, word) > 0))
            return AnswerLabel{at, after};
    }
    return std::nullopt;
}

std::size_t FindExplanation(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); at += CharacterWidth(text, at)) {
        const bool bracketed = text.substr(at).starts_with(kOpenMark) || text[at] == '[';
        const std::size_t labelAt = at + (bracketed ? (text[at] == '[' ? 1 : kOpenMark.size()) : 0);
        const std::size_t length = ExplanationLabels().LongestAt(text, labelAt).length;
        if (length == 0) continue;
        const std::string_view after = text.substr(labelAt + length);
        if (bracketed ? (after.starts_with(kCloseMark) || after.starts_with(']')) : after.starts_with(':'))
            return at;
        // Without a bracket or a colon, an explanation label counts only at the start of the text
        // and only when it stands alone or is followed by a space.
        if (!bracketed && at == SkipSpaces(text, 0) && (after.empty() || SpaceAt(after, 0) > 0)) return at;
    }
    return std::string_view::npos;
}

bool OpensAnswerKey(std::string_view line, std::string_view& rest) {
    std::string_view text = TrimSpaces(line);
    bool bracketed = false;
    if (text.starts_with(kOpenMark) || text.starts_with('[')) {
        text.remove_prefix(text[0] == '[' ? 1 : kOpenMark.size());
        bracketed = true;
    }
    const std::size_t length = KeyTitles().LongestAt(text, 0).length;
    if (length == 0) return false;
    text.remove_prefix(length);
    if (bracketed) {
        if (text.starts_with(kCloseMark))
            text.remove_prefix(kCloseMark.size());
        else if (text.starts_with(']'))
            text.remove_prefix(1);
        else
            return false;
    }
    if (text.starts_with(':')) text.remove_prefix(1);
    text = TrimSpaces(text);
    // Text after the title must itself read as a key line. keyOpen is true here, so a single entry
    // is enough. `rest` is written only when the function returns true.
    if (!text.empty() && !AnswerKeyLine(text, true)) return false;
    rest = text;
    return true;
}

std::optional<BracketAnswer> FindBracketAnswer(std::string_view question) {
    const std::string_view text = TrimSpaces(question);
    // First case: the question ends in a full-width bracket. The last opening mark must start a
    // character, and the span it returns is measured in the trimmed text.
    if (text.ends_with(kCloseMark)) {
        const std::size_t open = text.rfind(kOpenMark);
        if (open != std::string_view::npos && StartsCharacter(text, open)) {
            const std::size_t inner = open + kOpenMark.size();
            const std::string_view content = text.substr(inner, text.size() - kCloseMark.size() - inner);
            if (const auto letters = OnlyLetters(content)) return BracketAnswer{open, text.size(), *letters};
            if (const auto truth = TrueFalseAnswer(content))
                return BracketAnswer{open, text.size(), GbkText(*truth)};
        }
    }
    std::optional<BracketAnswer> last;
    // Second case: the last ASCII parenthesis pair holding letters or a true/false answer. A
    // true/false answer here must begin with a GBK lead byte.
    for (std::size_t at = 0; at < text.size(); at += CharacterWidth(text, at)) {
        if (text[at] != '(') continue;
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) break;
        const std::string_view content = text.substr(at + 1, close - at - 1);
        if (const auto letters = OnlyLetters(content)) {
            last = BracketAnswer{at, close + 1, *letters};
        } else if (const auto truth = TrueFalseAnswer(content);
                   truth && !content.empty() &&
                   IsLeadByte(static_cast<unsigned char>(TrimSpaces(content)[0]))) {
            last = BracketAnswer{at, close + 1, GbkText(*truth)};
        }
    }
    if (last) {
        // Moves the span by the bytes TrimSpaces dropped at the front, so it indexes `question`.
        const std::size_t offset = static_cast<std::size_t>(text.data() - question.data());
        last->begin += offset;
        last->end += offset;
    }
    return last;
}

std::optional<std::vector<KeyEntry>> AnswerKeyLine(std::string_view line, bool keyOpen) {
    const std::string_view text = TrimSpaces(line);
    std::vector<KeyEntry> entries;
    bool ranged = false;
    // Each entry is a number of up to five digits. A range mark after the number makes it
    // "first-last" followed by that many answers.
    for (std::size_t at = SkipSeparators(text, 0); at < text.size(); at = SkipSeparators(text, at)) {
        std::size_t end = NumberEnd(text, at);
        if (end == at) return std::nullopt;
        const int first = std::stoi(std::string(text.substr(at, end - at)));
        if (const std::size_t range = RangeMarkAt(text, end)) {
            const std::size_t lastBegin = SkipSpaces(text, end + range);
            const std::size_t lastEnd = NumberEnd(text, lastBegin);
            if (lastEnd == lastBegin) return std::nullopt;
            const int last = std::stoi(std::string(text.substr(lastBegin, lastEnd - lastBegin)));
            // A range needs last ≥ first and at most 100 answers. "5-3" and "1-200" both refuse
            // the whole line.
            if (last < first || last - first >= 100) return std::nullopt;
            std::size_t answers = lastEnd;
            if (answers < text.size() && (text[answers] == ':' || text[answers] == '.')) ++answers;
            answers = SkipSpaces(text, answers);
            at = RangeAnswersAt(text, answers, first, last, entries);
            if (at == std::string_view::npos) return std::nullopt;
            ranged = true;
            continue;
        }
        // A single number may be followed by '.', ':', ')' or the enumeration comma. Its answer
        // must end at the text's end or at a separator.
        if (end < text.size() && (text[end] == '.' || text[end] == ':' || text[end] == ')')) {
            ++end;
        } else if (text.substr(end).starts_with(kEnumerationComma)) {
            end += kEnumerationComma.size();
        }
        end = SkipSpaces(text, end);
        GbkText answer;
        at = KeyAnswerAt(text, end, answer);
        if (at == std::string_view::npos || (at < text.size() && SeparatorAt(text, at) == 0))
            return std::nullopt;
        entries.push_back({first, answer});
    }
    // Unless a key is already open or a range was read, a line needs two entries. "1.A 2.BD" gives
    // {1,A} and {2,BD}, but "3. C" alone is refused.
    if (entries.empty() || (!keyOpen && !ranged && entries.size() < 2)) return std::nullopt;
    return entries;
}

} // namespace zhidu
