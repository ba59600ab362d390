#include "search/answer_choice.h"

#include "search/question_frame.h"
#include "search/screen_question.h"
#include "search/search.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <algorithm>

namespace zhidu {
namespace {

// Lines looked at for each reading of the question, however few the caller shows: a competing
// answer must be seen to be weighed.
constexpr std::size_t kLinesWeighed = 20;
// A sure answer's line scores at least this, and this much more than the best line with another
// answer. Measured over the question set in tests/search (3,000 questions in wordings the banks do
// not use) and the built-in banks' own questions with a tenth and a fifth of their characters
// replaced: every line that came first and was wrong scored under 0.57 or led by under 0.06, but
// for one of the fifth-replaced, which led by 0.11. Sure from 0.6 and 0.12 on: no wrong line is
// sure on either set, and about 94% of the question set is answered.
constexpr double kSureScore = 0.6;
constexpr double kSureMargin = 0.12;
// A question that does not say what it asks (a verse alone: 春眠不觉晓) is close to every line that
// asks something of that verse, each with its own answer: it needs a wider lead.
constexpr double kSureMarginUnasked = 0.2;
// With options, the line whose answer is among them may trail a line whose answer is not by this
// much: more, and the options are more likely of another question than evidence for this one.
constexpr double kOptionTrail = 0.15;
// An answer is an option's when their characters agree this much (Dice over the common
// subsequence), and clearly more than with any other option.
constexpr double kOptionAgreement = 0.5;
constexpr double kOptionSure = 0.8;
constexpr double kOptionLead = 0.2;

double Dice(const std::vector<MatchCode>& a, const std::vector<MatchCode>& b) {
    if (a.empty() || b.empty()) return 0.0;
    std::vector<std::size_t> previous(b.size() + 1, 0);
    std::vector<std::size_t> current(b.size() + 1, 0);
    for (const MatchCode x : a) {
        for (std::size_t j = 0; j < b.size(); ++j)
            current[j + 1] = x == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
        std::swap(previous, current);
    }
    return 2.0 * static_cast<double>(previous[b.size()]) / static_cast<double>(a.size() + b.size());
}

// The answer a verdict may name of a bank line: the text between its 【 and the next 】. The answer
// display's rule that takes the text before a lone 】 as the answer names none here.
GbkText VerdictAnswer(std::string_view line) {
    if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
    return FindText(line, kOpenMark) == -1 ? GbkText() : ExtractAnswer(line);
}

bool AllAscii(const std::vector<MatchCode>& codes) {
    return std::all_of(codes.begin(), codes.end(), [](MatchCode code) { return code < 0x80; });
}

// How much an answer and an option agree. Letters and digits (a chemical symbol, a year) must be
// equal: BE is not B.
double Agreement(const std::vector<MatchCode>& answer, const std::vector<MatchCode>& option) {
    if (AllAscii(answer) || AllAscii(option)) return answer == option ? 1.0 : 0.0;
    return Dice(answer, option);
}

// The option whose text is the answer (allowing a misread character on either side), or -1.
int OptionOf(const std::vector<MatchCode>& answer, const std::vector<std::vector<MatchCode>>& options) {
    int best = -1;
    double bestAgreement = 0.0;
    double second = 0.0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const double agreement = Agreement(answer, options[i]);
        if (agreement > bestAgreement) {
            second = bestAgreement;
            bestAgreement = agreement;
            best = static_cast<int>(i);
        } else {
            second = std::max(second, agreement);
        }
    }
    if (bestAgreement < kOptionAgreement) return -1;
    return bestAgreement >= kOptionSure || bestAgreement - second >= kOptionLead ? best : -1;
}

// A candidate line with what the verdict weighs of it.
struct Weighed {
    BestMatch line;
    std::vector<MatchCode> answer;
    int option = -1;        // the index of the option its answer is, or -1
    bool hasAnswer = false; // whether the line names an answer at all
};

// The lines worth weighing, those whose answer is among the options first, each group best first.
// A line under the match threshold stays only when its answer is an option.
std::vector<Weighed> WeighLines(const ScreenReading& reading, std::vector<BestMatch> lines) {
    std::vector<std::vector<MatchCode>> options;
    for (const QuestionOption& option : reading.options)
        options.push_back(MatchCharacters(option.text));
    std::vector<Weighed> weighed;
    for (BestMatch& line : lines) {
        const GbkText text = VerdictAnswer(line.line);
        std::vector<MatchCode> answer = MatchCharacters(text);
        const int option = options.empty() ? -1 : OptionOf(answer, options);
        if (option < 0 && line.score <= kBestMatchThreshold) continue;
        weighed.push_back({std::move(line), std::move(answer), option, !text.empty()});
    }
    std::stable_partition(weighed.begin(), weighed.end(), [](const Weighed& w) { return w.option >= 0; });
    return weighed;
}

// The best score of a line with another answer than the first line's (with options, another
// option's), and how many different answers come within `margin` of it.
void WeighRivals(const std::vector<Weighed>& lines, bool withOptions, double margin, ChosenAnswer& answer) {
    const Weighed& best = lines.front();
    double rival = 0.0;
    std::vector<const std::vector<MatchCode>*> close{&best.answer};
    for (const Weighed& other : lines) {
        if (other.answer == best.answer || (withOptions && (other.option < 0 || other.option == best.option)))
            continue;
        rival = std::max(rival, other.line.score);
        if (other.line.score > best.line.score - margin &&
            std::none_of(close.begin(), close.end(), [&](const auto* a) { return *a == other.answer; })) {
            close.push_back(&other.answer);
        }
    }
    answer.closeAnswers = close.size();
    answer.lead = best.line.score - rival;
}

// The verdict on one reading of the question, from its lines (best first).
ChosenAnswer Judge(const ScreenReading& reading, std::vector<BestMatch> found, std::size_t top) {
    ChosenAnswer answer;
    answer.question = reading.question;
    std::vector<Weighed> lines = WeighLines(reading, std::move(found));
    if (lines.empty()) return answer;
    const bool withOptions = !reading.options.empty();
    const double margin = SaysWhatItAsks(ShapeOf(reading.question).frame) ? kSureMargin : kSureMarginUnasked;
    WeighRivals(lines, withOptions, margin, answer);
    const Weighed& best = lines.front();
    const double topScore =
        std::max_element(lines.begin(), lines.end(), [](const Weighed& a, const Weighed& b) {
            return a.line.score < b.line.score;
        })->line.score;
    if (!best.hasAnswer) {
        answer.reason = UnsureReason::NoAnswer;
    } else if (withOptions && best.option < 0) {
        answer.reason = UnsureReason::NoOptionMatches;
    } else if (answer.lead < margin) {
        answer.reason = UnsureReason::CloseAnswers;
    } else if (best.line.score < kSureScore || best.line.score < topScore - kOptionTrail) {
        answer.reason = UnsureReason::LowScore;
    }
    answer.verdict = answer.reason == UnsureReason::None ? AnswerVerdict::Sure : AnswerVerdict::Unsure;
    if (best.option >= 0) answer.optionLetter = reading.options[static_cast<std::size_t>(best.option)].letter;
    for (std::size_t i = 0; i < lines.size() && i < top; ++i)
        answer.candidates.push_back(std::move(lines[i].line));
    return answer;
}

// Whether one verdict is better founded than another: sure before unsure, then the higher score.
bool Stronger(const ChosenAnswer& a, const ChosenAnswer& b) {
    if (a.candidates.empty() != b.candidates.empty()) return !a.candidates.empty();
    if (a.candidates.empty()) return false;
    const bool aSure = a.verdict == AnswerVerdict::Sure;
    const bool bSure = b.verdict == AnswerVerdict::Sure;
    if (aSure != bSure) return aSure;
    return a.candidates[a.chosen].score > b.candidates[b.chosen].score;
}

} // namespace

ChosenAnswer ChooseAnswer(const Bank& mainBank, const Bank& checkBank, std::string_view shown,
                          std::size_t top) {
    return ChooseAnswer(BankMatchSource(mainBank), BankMatchSource(checkBank), shown, top);
}

std::vector<MatchTerm> TermsToAnswer(std::string_view shown) {
    std::vector<MatchTerm> terms;
    for (const ScreenReading& reading : ReadScreen(shown)) {
        const std::vector<MatchTerm> asked = TermsAsked(reading.question);
        terms.insert(terms.end(), asked.begin(), asked.end());
    }
    return terms;
}

ChosenAnswer ChooseAnswer(const MatchSource& mainBank, const MatchSource& checkBank, std::string_view shown,
                          std::size_t top) {
    ChosenAnswer chosen;
    bool first = true;
    for (const ScreenReading& reading : ReadScreen(shown)) {
        ChosenAnswer answer = Judge(
            reading, MatchQuestion(mainBank, checkBank, reading.question, std::max(top, kLinesWeighed)), top);
        if (first || Stronger(answer, chosen)) chosen = std::move(answer);
        first = false;
    }
    if (top == 0) chosen.candidates.clear();
    if (chosen.candidates.empty()) chosen.verdict = AnswerVerdict::NoMatch;
    return chosen;
}

GbkText AnswerText(std::string_view line, char optionLetter) {
    const GbkText answer = ExtractAnswer(line);
    return optionLetter == 0 ? answer : JoinTexts({std::string{optionLetter, ' '}, answer});
}

std::vector<BestMatch> FindBestMatches(const Bank& mainBank, const Bank& checkBank, std::string_view shown,
                                       std::size_t top) {
    return ChooseAnswer(mainBank, checkBank, shown, top).candidates;
}

} // namespace zhidu
