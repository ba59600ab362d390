#include "search/answer_choice.h"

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
// With options, the line whose answer is among them may trail a line whose answer is not by this
// much: more, and the options are more likely of another question than evidence for this one.
constexpr double kOptionTrail = 0.15;
// A line whose answer is among the options is listed from this score on, lower than the match
// threshold: the options are evidence that it is the question asked in other words (西汉的建立者是谁
// and 西汉的开国皇帝是?). It is never sure below kSureScore.
constexpr double kOptionThreshold = 0.35;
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

std::vector<MatchCode> AnswerCodes(std::string_view line) {
    if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
    return MatchCharacters(ExtractAnswer(line));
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

// The verdict on one reading of the question, from its lines (best first).
ChosenAnswer Judge(const ScreenReading& reading, std::vector<BestMatch> lines, std::size_t top) {
    ChosenAnswer answer;
    answer.question = reading.question;
    if (lines.empty()) return answer;
    std::vector<std::vector<MatchCode>> answers;
    for (const BestMatch& line : lines)
        answers.push_back(AnswerCodes(line.line));
    std::vector<std::vector<MatchCode>> options;
    for (const QuestionOption& option : reading.options)
        options.push_back(MatchCharacters(option.text));
    std::vector<int> optionOf(lines.size(), -1);
    for (std::size_t i = 0; i < lines.size() && !options.empty(); ++i)
        optionOf[i] = OptionOf(answers[i], options);
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (optionOf[i] < 0 && lines[i].score <= kBestMatchThreshold) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            answers.erase(answers.begin() + static_cast<std::ptrdiff_t>(i));
            optionOf.erase(optionOf.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (lines.empty()) return answer;

    // Lines whose answer is among the options first, each group best first.
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return optionOf[i] >= 0; });
    const std::size_t best = order.front();
    const double bestScore = lines[best].score;

    // The best line with another answer: with options, another option's.
    double rival = 0.0;
    answer.closeAnswers = 1;
    std::vector<const std::vector<MatchCode>*> close{&answers[best]};
    for (const std::size_t i : order) {
        if (answers[i] == answers[best] ||
            (!options.empty() && (optionOf[i] < 0 || optionOf[i] == optionOf[best])))
            continue;
        rival = std::max(rival, lines[i].score);
        if (lines[i].score > bestScore - kSureMargin &&
            std::none_of(close.begin(), close.end(), [&](const auto* a) { return *a == answers[i]; })) {
            close.push_back(&answers[i]);
        }
    }
    answer.closeAnswers = close.size();
    answer.lead = bestScore - rival;

    if (!options.empty() && optionOf[best] < 0) {
        answer.verdict = AnswerVerdict::Unsure;
        answer.reason = UnsureReason::NoOptionMatches;
    } else if (bestScore - rival < kSureMargin) {
        answer.verdict = AnswerVerdict::Unsure;
        answer.reason = UnsureReason::CloseAnswers;
    } else if (bestScore < kSureScore ||
               (!options.empty() && bestScore < lines.front().score - kOptionTrail)) {
        answer.verdict = AnswerVerdict::Unsure;
        answer.reason = UnsureReason::LowScore;
    } else {
        answer.verdict = AnswerVerdict::Sure;
    }
    if (optionOf[best] >= 0)
        answer.optionLetter = reading.options[static_cast<std::size_t>(optionOf[best])].letter;
    for (std::size_t i = 0; i < order.size() && i < top; ++i)
        answer.candidates.push_back(std::move(lines[order[i]]));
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
