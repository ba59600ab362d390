/*
 * Reads a bank line's answer by trying a fixed order of readings. The question part and its held
 * options come first. The standard-form answer is then tried as option letters, then as a
 * true/false word, and is otherwise kept whole as text. LettersOf and ReadLetters turn letters
 * into option texts, while ItemsOf splits an answer at the separators that letter answers may also
 * use.
 */
#include "search/line_answer.h"

#include "search/question_options.h"
#include "search/word_list.h"
#include "text/entry_format.h"
#include "text/match_text.h"
#include "texts/question_words.h"

#include <algorithm>

namespace zhidu {
namespace {

// Built once on first use and then shared by every call to TruthOf.
struct TruthWords {
    WordList yes{texts::kTruthYes};
    WordList no{texts::kTruthNo};

    static const TruthWords& Get() {
        static const TruthWords words;
        return words;
    }
};

bool IsSeparator(std::string_view text, std::size_t at) {
    static constexpr std::string_view kWide[] = {"\xA3\xBB", "\xA3\xAC", "\xA1\xA2",
                                                 "\xA1\xA1"}; // ；，、 and space
    const char c = text[at];
    if (c == ';' || c == ',' || c == ' ' || c == '/' || c == '\t') return true;
    // The wide separators are two-byte GBK characters, so each is tested as a prefix of the text
    // from `at`.
    return std::any_of(std::begin(kWide), std::end(kWide),
                       [&](std::string_view w) { return text.substr(at).starts_with(w); });
}

// The letters of an answer made of option letters only (B, ABD, A,C, A、B), or empty.
std::string LettersOf(std::string_view answer) {
    std::string letters;
    for (std::size_t at = 0; at < answer.size(); at += CharacterWidth(answer, at)) {
        const char c = answer[at];
        if (c >= 'A' && c <= 'F') {
            letters.push_back(c);
        } else if (c >= 'a' && c <= 'f') {
            letters.push_back(static_cast<char>(c - 'a' + 'A'));
        } else if (!IsSeparator(answer, at)) {
            return {};
        }
    }
    // Sorting and dropping repeats make 'b,a' read as "AB" and 'A、A' as "A", so the size counts
    // distinct options.
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

// The answer named by letters, through the options the line holds.
void ReadLetters(const std::string& letters, LineAnswer& read) {
    for (const char letter : letters) {
        const auto option = std::find_if(read.options.begin(), read.options.end(),
                                         [letter](const QuestionOption& o) { return o.letter == letter; });
        // One letter without a matching option voids the whole reading; no partial list is kept,
        // and bareLetters tells why items is empty.
        if (option == read.options.end()) {
            read.bareLetters = true;
            read.items.clear();
            return;
        }
        read.items.push_back(option->text);
    }
}

} // namespace

std::optional<bool> TruthOf(std::string_view text) {
    const TruthWords& words = TruthWords::Get();
    if (text.empty()) return std::nullopt;
    // The longest yes word at the start must span the whole text, so a text that merely begins
    // with one is no verdict; yes wins over no.
    if (words.yes.LongestAt(text, 0).length == text.size()) return true;
    if (words.no.LongestAt(text, 0).length == text.size()) return false;
    return std::nullopt;
}

std::vector<GbkText> ItemsOf(std::string_view answer) {
    std::vector<GbkText> items;
    GbkText item;
    // The loop takes one extra step at at == size to flush the last item; that step adds 1 so the
    // loop ends.
    for (std::size_t at = 0; at <= answer.size(); at += at < answer.size() ? CharacterWidth(answer, at) : 1) {
        if (at == answer.size() || IsSeparator(answer, at)) {
            // Pieces without match characters, such as the empty piece between two adjacent
            // separators, are dropped.
            if (!MatchCharacters(item).empty()) items.push_back(std::move(item));
            item.clear();
            continue;
        }
        item.append(answer.substr(at, CharacterWidth(answer, at)));
    }
    return items;
}

LineAnswer ReadLineAnswer(std::string_view line) {
    LineAnswer read;
    const std::string_view question = QuestionPart(line);
    const std::size_t optionsStart = HeldOptionsStart(question);
    read.question = GbkText(question.substr(0, optionsStart));
    if (optionsStart != std::string_view::npos) AddHeldOptions(question, optionsStart, read.options);
    // A line without 【, or with nothing between 【 and 】, names no answer (the caption's rule would
    // take the text before a lone 】 for one).
    if (QuestionPart(line).size() == line.size()) return read;
    const GbkText answer = ToStandardForm(ExtractAnswer(line));
    if (answer.empty()) return read;
    // Letters name options only where the line holds options or the answer is one letter: BE
    // without options is beryllium's symbol.
    if (const std::string letters = LettersOf(answer);
        !letters.empty() && (!read.options.empty() || letters.size() == 1)) {
        read.kind = letters.size() > 1 ? AnswerKind::Set : AnswerKind::Choice;
        ReadLetters(letters, read);
        return read;
    }
    if (const std::optional<bool> truth = TruthOf(answer)) {
        read.kind = AnswerKind::Truth;
        read.truth = *truth;
        read.items.push_back(answer);
        return read;
    }
    // A Text answer keeps the answer as extracted, not its standard form, unlike the Truth item
    // above.
    read.items.push_back(ExtractAnswer(line));
    return read;
}

} // namespace zhidu
