// What the answer to any question promises, over the built-in banks as the main bank and lines of
// the input as the check bank. The input is a byte that says how many candidates are asked for,
// then, when a NUL byte follows somewhere, the check bank's lines (split at CR LF) before it, and
// the question as a screen or a copy shows it (other NUL bytes, which no text holds, become 0x01).
#include "bank/embedded_banks.h"
#include "fuzz/fuzz_check.h"
#include "search/answer_choice.h"
#include "search/line_answer.h"
#include "search/screen_question.h"
#include "search/search.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zhidu {
namespace {

// Both built-in banks as one main bank: questions from either reach a sure answer.
const Bank& MainBank() {
    static const Bank bank = [] {
        TextList lines = SplitText(DefaultBank(), kLineEnd);
        const TextList second = SplitText(SecondBank(), kLineEnd);
        lines.insert(lines.end(), second.begin(), second.end());
        return Bank(lines);
    }();
    return bank;
}

std::vector<MatchCode> AnswerCodes(std::string_view line) {
    if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
    return MatchCharacters(ExtractAnswer(line));
}

// Whether an option's text holds an answer, allowing for misread characters: Dice over their
// longest common subsequence; letters and digits alone must be equal.
bool OptionHolds(std::string_view optionText, const std::vector<MatchCode>& answer) {
    const std::vector<MatchCode> option = MatchCharacters(optionText);
    const auto ascii = [](const std::vector<MatchCode>& codes) {
        return std::all_of(codes.begin(), codes.end(), [](MatchCode c) { return c < 0x80; });
    };
    if (ascii(answer) || ascii(option)) return answer == option;
    std::vector<std::size_t> previous(option.size() + 1, 0);
    std::vector<std::size_t> current(option.size() + 1, 0);
    for (const MatchCode a : answer) {
        for (std::size_t j = 0; j < option.size(); ++j)
            current[j + 1] = a == option[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
        std::swap(previous, current);
    }
    const double dice =
        2.0 * static_cast<double>(previous.back()) / static_cast<double>(answer.size() + option.size());
    return dice >= kOptionAgreement - 1e-9;
}

std::string_view BankLine(std::string_view line) {
    if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
    return line;
}

// Whether each letter the verdict names is a screen option that holds the line's answer: one of its
// items, or for a true/false line an option that states its verdict.
bool LettersHold(const std::string& letters, const std::vector<QuestionOption>& options,
                 const LineAnswer& read) {
    for (const char letter : letters) {
        const auto option = std::find_if(options.begin(), options.end(),
                                         [letter](const QuestionOption& o) { return o.letter == letter; });
        if (option == options.end()) return false;
        const bool holds = read.kind == AnswerKind::Truth
                               ? TruthOf(option->text) == read.truth
                               : std::any_of(read.items.begin(), read.items.end(), [&](const GbkText& item) {
                                     const std::vector<GbkText> parts = ItemsOf(item);
                                     return OptionHolds(option->text, MatchCharacters(item)) ||
                                            std::any_of(parts.begin(), parts.end(), [&](const GbkText& part) {
                                                return OptionHolds(option->text, MatchCharacters(part));
                                            });
                                 });
        if (!holds) return false;
    }
    return true;
}

// Reading a question keeps its match characters and gives a question in standard form.
void CheckQuestionText(const std::string& text) {
    std::vector<MatchCode> codes;
    AssignQuestionMatchCharacters(codes, text);
    FUZZ_CHECK(codes == MatchCharacters(QuestionPart(text)));
    const GbkText question = ScreenQuestion(text);
    FUZZ_CHECK(ToStandardForm(question) == question);
}

bool IsBankLine(std::string_view line, const Bank& main, const Bank& check) {
    const auto holds = [](const Bank& bank, std::string_view l) {
        return std::find(bank.Lines().begin(), bank.Lines().end(), l) != bank.Lines().end();
    };
    if (line.starts_with(kCheckBankPrefix)) return holds(check, line.substr(kCheckBankPrefix.size()));
    return holds(main, line);
}

// The promises of a verdict, whatever the reasons it weighs: a sure answer scores at least the sure
// score and leads every line with another answer by the sure margin, and names the letter of an
// option that holds its answer when the question it answers shows options; an answer that is not
// sure names no letter; no more candidates than asked for, each a line of the banks.
void CheckVerdict(const ChosenAnswer& answer, std::string_view shown, const Bank& main, const Bank& check,
                  std::size_t top) {
    FUZZ_CHECK(answer.candidates.size() <= top);
    for (const BestMatch& candidate : answer.candidates) {
        FUZZ_CHECK(std::isfinite(candidate.score) && candidate.score >= 0.0 && candidate.score <= 1.0 + 1e-9);
        FUZZ_CHECK(IsBankLine(candidate.line, main, check));
    }
    if (answer.verdict == AnswerVerdict::NoMatch) FUZZ_CHECK(answer.candidates.empty());
    if (answer.verdict == AnswerVerdict::Unsure)
        FUZZ_CHECK(!answer.candidates.empty() && answer.reason != UnsureReason::None);
    if (answer.verdict != AnswerVerdict::Sure) {
        FUZZ_CHECK(answer.optionLetter == 0);
        return;
    }
    FUZZ_CHECK(answer.reason == UnsureReason::None && answer.chosen < answer.candidates.size());
    const BestMatch& chosen = answer.candidates[answer.chosen];
    const LineAnswer read = ReadLineAnswer(BankLine(chosen.line));
    FUZZ_CHECK(!read.bareLetters);
    FUZZ_CHECK(chosen.score >= kSureScore && answer.lead >= kSureMargin - 1e-9);
    // The reading the verdict answers: its question, and the options shown with it.
    bool withOptions = false;
    bool withoutOptions = false;
    bool lettersHold = false;
    for (const ScreenReading& reading : ReadScreen(shown)) {
        if (reading.question != answer.question) continue;
        (reading.options.empty() ? withoutOptions : withOptions) = true;
        lettersHold = lettersHold || LettersHold(answer.letters, reading.options, read);
    }
    if (!answer.letters.empty()) {
        FUZZ_CHECK(lettersHold && answer.optionLetter == answer.letters.front());
        return;
    }
    FUZZ_CHECK(withoutOptions || !withOptions);
    // Without options every other answer to the same question is a rival; a line that differs from
    // the question in a number, a side or a word is another question's.
    const QuestionShape asked = ShapeOf(answer.question);
    for (const BestMatch& other : answer.candidates) {
        const LineAnswer otherRead = ReadLineAnswer(BankLine(other.line));
        if (DifferenceOf(asked, ShapeOf(otherRead.question), {}).Any()) continue;
        if (AnswerCodes(other.line) != AnswerCodes(chosen.line))
            FUZZ_CHECK(other.score <= chosen.score - kSureMargin + 1e-9);
    }
}

} // namespace
} // namespace zhidu

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace zhidu;
    if (size == 0) return 0;
    const std::size_t top = data[0] % 6;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t separator = bytes.find('\0');
    std::replace(bytes.begin(), bytes.end(), '\0', '\x01');
    Bank check;
    std::string shown = bytes;
    if (separator != std::string::npos) {
        check = Bank(SplitText(std::string_view(bytes).substr(0, separator), kLineEnd));
        shown = bytes.substr(separator + 1);
    }
    CheckQuestionText(shown);
    CheckVerdict(ChooseAnswer(MainBank(), check, shown, top), shown, MainBank(), check, top);
    return 0;
}
