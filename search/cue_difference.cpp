#include "search/cue_difference.h"

#include "search/answer_thresholds.h"
#include "search/word_list.h"
#include "texts/question_words.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace zhidu {
namespace {

struct DifferenceWords {
    // Words of grammar, and a quiz page's type words left in the question (【单选题 with a bracket
    // misread), say nothing of what is asked.
    WordList function = [] {
        WordList words(texts::kFunctionWords);
        words.Add(texts::kPageTypeWords);
        return words;
    }();
    WordList numerals{texts::kNumeralCharacters};
    WordList negations{texts::kNegationCharacters};
    WordList sides{texts::kSideCharacters};

    static const DifferenceWords& Get() {
        static const DifferenceWords words;
        return words;
    }
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNumeral(std::string_view text, std::size_t at) {
    return IsDigit(text[at]) || DifferenceWords::Get().numerals.LongestAt(text, at).length > 0;
}

// The value of a written-out Chinese number (二十二 → 22, 一百零五 → 105, 三万 → 30000), or the
// text itself when it is not one (半, 两两).
std::string ValueOfNumerals(std::string_view run) {
    static constexpr std::string_view kDigits[] = {"\xC1\xE3", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD",
                                                   "\xCB\xC4", "\xCE\xE5", "\xC1\xF9", "\xC6\xDF",
                                                   "\xB0\xCB", "\xBE\xC5"};
    static constexpr std::string_view kZero = "\xA9\x96"; // 〇
    static constexpr std::string_view kTwo = "\xC1\xBD";  // 两
    static constexpr std::pair<std::string_view, long long> kUnits[] = {{"\xCA\xAE", 10},
                                                                        {"\xB0\xD9", 100},
                                                                        {"\xC7\xA7", 1000},
                                                                        {"\xCD\xF2", 10000},
                                                                        {"\xD2\xDA", 100000000}};
    long long total = 0;
    long long section = 0;
    long long digit = -1;
    for (std::size_t at = 0; at + 1 < run.size(); at += 2) {
        const std::string_view c = run.substr(at, 2);
        const auto found = std::find(std::begin(kDigits), std::end(kDigits), c);
        if (found != std::end(kDigits) || c == kZero || c == kTwo) {
            digit = c == kZero ? 0 : c == kTwo ? 2 : found - std::begin(kDigits);
            continue;
        }
        const auto unit =
            std::find_if(std::begin(kUnits), std::end(kUnits), [&](auto u) { return u.first == c; });
        if (unit == std::end(kUnits)) return std::string(run);
        if (unit->second >= 10000) {
            total = (total + section + std::max(digit, 0LL)) * unit->second;
            section = 0;
        } else {
            section += (digit < 0 ? 1 : digit) * unit->second;
        }
        digit = -1;
    }
    return std::to_string(total + section + std::max(digit, 0LL));
}

// A cue taken apart: its numbers (as values), and the codes of the other characters of substance.
struct CueParts {
    std::vector<std::string> numbers;
    std::size_t uncertainNumbers = 0; // numbers left out for a character read unsure
    std::vector<MatchCode> codes;
};

// The code of the character at `at`, or nullopt for punctuation.
std::optional<MatchCode> CodeAt(std::string_view text, std::size_t at) {
    const std::vector<MatchCode> codes = MatchCharacters(text.substr(at, CharacterWidth(text, at)));
    return codes.empty() ? std::nullopt : std::optional<MatchCode>(codes.front());
}

// A number the recogniser was unsure of may be misread, and tells nothing.
CueParts PartsOf(std::string_view cue, const ReadCertainty& certainty) {
    const DifferenceWords& words = DifferenceWords::Get();
    CueParts parts;
    for (std::size_t at = 0; at < cue.size();) {
        if (IsNumeral(cue, at)) {
            const bool digits = IsDigit(cue[at]);
            const std::size_t begin = at;
            bool uncertain = false;
            while (at < cue.size() && IsNumeral(cue, at) && IsDigit(cue[at]) == digits) {
                const std::optional<MatchCode> code = CodeAt(cue, at);
                uncertain = uncertain || (code && certainty.IsUncertain(*code));
                at += CharacterWidth(cue, at);
            }
            const std::string_view run = cue.substr(begin, at - begin);
            if (uncertain)
                ++parts.uncertainNumbers;
            else
                parts.numbers.push_back(digits ? std::string(run) : ValueOfNumerals(run));
            continue;
        }
        if (const std::size_t function = words.function.LongestAt(cue, at).length; function > 0) {
            at += function;
            continue;
        }
        if (const std::optional<MatchCode> code = CodeAt(cue, at)) parts.codes.push_back(*code);
        at += CharacterWidth(cue, at);
    }
    std::sort(parts.numbers.begin(), parts.numbers.end());
    return parts;
}

// The codes of `codes` that `other` lacks, as often as it lacks them, in order.
std::vector<MatchCode> Lacking(const std::vector<MatchCode>& codes, std::vector<MatchCode> other) {
    std::vector<MatchCode> lacking;
    for (const MatchCode code : codes) {
        const auto found = std::find(other.begin(), other.end(), code);
        if (found == other.end())
            lacking.push_back(code);
        else
            other.erase(found);
    }
    return lacking;
}

GbkText TextOf(MatchCode code) {
    return code < 0x80 ? GbkText(1, static_cast<char>(code))
                       : GbkText{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The kind of difference one character makes.
std::uint8_t KindOf(MatchCode code) {
    const DifferenceWords& words = DifferenceWords::Get();
    const GbkText text = TextOf(code);
    if (words.negations.LongestAt(text, 0).length > 0) return kNegationDiffers;
    if (words.sides.LongestAt(text, 0).length > 0) return kSideDiffers;
    return kContentDiffers;
}

} // namespace

ReadCertainty CertaintyOf(const Recognition& read) {
    ReadCertainty certainty;
    for (const RecognisedSymbol& symbol : read.symbols) {
        if (symbol.confidence >= kSureRecognition || symbol.at + symbol.length > read.text.size()) continue;
        const std::vector<MatchCode> codes =
            MatchCharacters(std::string_view(read.text).substr(symbol.at, symbol.length));
        certainty.uncertain.insert(certainty.uncertain.end(), codes.begin(), codes.end());
    }
    return certainty;
}

bool ReadCertainty::IsUncertain(MatchCode code) const {
    return std::find(uncertain.begin(), uncertain.end(), code) != uncertain.end();
}

CueDifference DifferenceOf(const QuestionShape& question, const QuestionShape& line,
                           const ReadCertainty& certainty) {
    const CueParts asked = PartsOf(question.CueAgainst(line), certainty);
    const CueParts held = PartsOf(line.CueAgainst(question), {});
    CueDifference difference;
    // A number read unsure may be a misreading of one the line holds.
    std::vector<std::string> questionNumbers;
    std::vector<std::string> lineNumbers;
    std::set_difference(asked.numbers.begin(), asked.numbers.end(), held.numbers.begin(), held.numbers.end(),
                        std::back_inserter(questionNumbers));
    std::set_difference(held.numbers.begin(), held.numbers.end(), asked.numbers.begin(), asked.numbers.end(),
                        std::back_inserter(lineNumbers));
    if (!questionNumbers.empty() || lineNumbers.size() > asked.uncertainNumbers)
        difference.kinds |= kNumberDiffers;
    std::vector<MatchCode> questionOnly = Lacking(asked.codes, held.codes);
    std::vector<MatchCode> lineOnly = Lacking(held.codes, asked.codes);
    // A character the recogniser was unsure of may be a misreading of one the line holds there.
    std::size_t misread = 0;
    std::erase_if(questionOnly, [&](MatchCode code) { return certainty.IsUncertain(code) && ++misread; });
    lineOnly.erase(lineOnly.begin(),
                   lineOnly.begin() + static_cast<std::ptrdiff_t>(std::min(misread, lineOnly.size())));
    for (const MatchCode code : questionOnly) {
        difference.kinds |= KindOf(code);
        difference.questionOnly += TextOf(code);
    }
    // A line may say more than the question asks (人体中 含量最多的元素): only a number, a
    // negation or a side it adds makes it another question, and not even those where both quote a
    // verse and the line quotes more of it (the whole couplet for its first half).
    const bool bothQuoted = !question.quoted.empty() && !line.quoted.empty();
    for (const MatchCode code : lineOnly) {
        if (const std::uint8_t kind = KindOf(code); kind != kContentDiffers && !bothQuoted)
            difference.kinds |= kind;
        difference.lineOnly += TextOf(code);
    }
    return difference;
}

} // namespace zhidu
