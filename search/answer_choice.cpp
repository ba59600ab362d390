#include "search/answer_choice.h"

#include "search/answer_options.h"
#include "search/question_frame.h"
#include "search/screen_question.h"
#include "search/search.h"
#include "search/word_list.h"
#include "text/entry_format.h"
#include "text/match_text.h"
#include "texts/question_words.h"

#include <algorithm>

namespace zhidu {
namespace {

// A candidate's line without the check bank's mark.
std::string_view BankLineOf(std::string_view line) {
    if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
    return line;
}

// What tells two answers apart: their texts' characters (a set's in order), or the verdict of a
// true/false line, whatever word it uses.
std::vector<MatchCode> AnswerKey(const LineAnswer& read) {
    if (read.kind == AnswerKind::Truth) return {read.truth ? MatchCode{1} : MatchCode{2}};
    std::vector<GbkText> items = read.items;
    std::sort(items.begin(), items.end());
    std::vector<MatchCode> key;
    for (const GbkText& item : items) {
        const std::vector<MatchCode> codes = MatchCharacters(item);
        key.insert(key.end(), codes.begin(), codes.end());
        key.push_back(0);
    }
    return key;
}

// A candidate line with what the verdict weighs of it.
struct Weighed {
    BestMatch line;
    LineAnswer read;
    std::vector<MatchCode> answer;    // what tells its answer from another line's
    std::vector<std::size_t> options; // the screen's options its answer names
    CueDifference difference;         // what tells the question from the line's
};

// The lines worth weighing, those whose answer is among the options first, each group best first.
std::vector<Weighed> WeighLines(const ScreenReading& reading, const QuestionShape& asked,
                                const ReadCertainty& certainty, std::vector<BestMatch> lines) {
    const ScreenOptions options(reading.options);
    std::vector<Weighed> weighed;
    for (BestMatch& line : lines) {
        LineAnswer read = ReadLineAnswer(BankLineOf(line.line));
        std::vector<std::size_t> named = OptionsNamed(read, options);
        CueDifference difference = DifferenceOf(asked, ShapeOf(read.question), certainty);
        std::vector<MatchCode> answer = AnswerKey(read);
        weighed.push_back(
            {std::move(line), std::move(read), std::move(answer), std::move(named), std::move(difference)});
    }
    std::stable_partition(weighed.begin(), weighed.end(),
                          [](const Weighed& w) { return !w.options.empty(); });
    return weighed;
}

// The best score of a line with another answer than the first line's (with options, other
// options), and how many different answers come within `margin` of it. A line that differs from
// the question in what it asks of is another question's, and no rival.
void WeighRivals(const std::vector<Weighed>& lines, bool withOptions, double margin, ChosenAnswer& answer) {
    const Weighed& best = lines.front();
    double rival = 0.0;
    std::vector<const std::vector<MatchCode>*> close{&best.answer};
    for (const Weighed& other : lines) {
        if (other.answer == best.answer || other.difference.Any() ||
            (withOptions && (other.options.empty() || other.options == best.options)))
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

// Whether the page asks for several answers (多选题, 哪些) or says it wants one (单选题), or neither.
enum class AnswersWanted { Unsaid, One, Several };

AnswersWanted WantedBy(std::string_view shown) {
    static const WordList several{texts::kSeveralAnswers};
    static const WordList one{texts::kOneAnswer};
    const GbkText standard = ToStandardForm(shown);
    for (std::size_t at = 0; at < standard.size(); at += CharacterWidth(standard, at)) {
        if (several.LongestAt(standard, at).length > 0) return AnswersWanted::Several;
        if (one.LongestAt(standard, at).length > 0) return AnswersWanted::One;
    }
    return AnswersWanted::Unsaid;
}

// Whether a line's answer is of the kind the page asks for: a multiple-choice question is never
// answered from a line with one answer, a single-choice question never from a set.
bool KindFits(const Weighed& line, AnswersWanted wanted) {
    const bool several = line.read.kind == AnswerKind::Set || line.options.size() > 1;
    if (wanted == AnswersWanted::Several) return several;
    if (wanted == AnswersWanted::One) return !several;
    return true;
}

// Why the first of `lines` is not a sure answer, or None.
UnsureReason DoubtAbout(const std::vector<Weighed>& lines, bool withOptions, double margin,
                        AnswersWanted wanted, const ChosenAnswer& answer) {
    const Weighed& best = lines.front();
    const double topScore =
        std::max_element(lines.begin(), lines.end(), [](const Weighed& a, const Weighed& b) {
            return a.line.score < b.line.score;
        })->line.score;
    if (best.read.items.empty() && !best.read.bareLetters) return UnsureReason::NoAnswer;
    if (best.read.bareLetters) return UnsureReason::BareLetter;
    if (withOptions && best.options.empty()) return UnsureReason::NoOptionMatches;
    if (!KindFits(best, wanted)) return UnsureReason::KindDiffers;
    if (best.difference.Any()) return UnsureReason::NotInBank;
    if (best.line.score <= kBestMatchThreshold) return UnsureReason::LowScore;
    if (answer.lead < margin) return UnsureReason::CloseAnswers;
    if (best.line.score < kSureScore || best.line.score < topScore - kOptionTrail)
        return UnsureReason::LowScore;
    return UnsureReason::None;
}

// What the caption names after 答案: the screen's letters and their texts, or the line's answer. An
// unsure answer names nothing.
void NameAnswer(const ScreenReading& reading, const Weighed& best, ChosenAnswer& answer) {
    std::vector<GbkText> texts;
    for (const std::size_t option : best.options) {
        answer.letters.push_back(reading.options[option].letter);
        texts.push_back(reading.options[option].text);
    }
    if (texts.empty())
        texts = best.read.kind == AnswerKind::Text
                    ? std::vector<GbkText>{ExtractAnswer(BankLineOf(best.line.line))}
                    : best.read.items;
    answer.optionLetter = answer.letters.empty() ? 0 : answer.letters.front();
    answer.answerText = answer.letters.empty() ? GbkText() : answer.letters + " ";
    for (std::size_t i = 0; i < texts.size(); ++i)
        answer.answerText += (i == 0 ? "" : " ") + texts[i];
}

// The verdict on one reading of the question, from its lines (best first).
ChosenAnswer Judge(const ScreenReading& reading, AnswersWanted wanted, std::vector<BestMatch> found,
                   std::size_t top, const ReadCertainty& certainty) {
    ChosenAnswer answer;
    answer.question = reading.question;
    const QuestionShape asked = ShapeOf(reading.question);
    std::vector<Weighed> lines = WeighLines(reading, asked, certainty, std::move(found));
    if (lines.empty()) return answer;
    const bool withOptions = !reading.options.empty();
    const double margin = SaysWhatItAsks(asked.frame) ? kSureMargin : kSureMarginUnasked;
    WeighRivals(lines, withOptions, margin, answer);
    answer.reason = DoubtAbout(lines, withOptions, margin, wanted, answer);
    answer.verdict = answer.reason == UnsureReason::None ? AnswerVerdict::Sure : AnswerVerdict::Unsure;
    if (answer.reason == UnsureReason::NotInBank) answer.difference = lines.front().difference;
    if (answer.verdict == AnswerVerdict::Sure) NameAnswer(reading, lines.front(), answer);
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
                          std::size_t top, const ReadCertainty& certainty) {
    return ChooseAnswer(BankMatchSource(mainBank), BankMatchSource(checkBank), shown, top, certainty);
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
                          std::size_t top, const ReadCertainty& certainty) {
    ChosenAnswer chosen;
    const AnswersWanted wanted = WantedBy(shown);
    bool first = true;
    for (const ScreenReading& reading : ReadScreen(shown)) {
        ChosenAnswer answer = Judge(
            reading, wanted,
            MatchQuestion(mainBank, checkBank, reading.question, std::max(top, kLinesWeighed), kNearScore),
            top, certainty);
        if (first || Stronger(answer, chosen)) chosen = std::move(answer);
        first = false;
    }
    if (top == 0) chosen.candidates.clear();
    if (chosen.candidates.empty()) chosen.verdict = AnswerVerdict::NoMatch;
    return chosen;
}

std::string_view QuestionOfCandidate(std::string_view line) {
    return QuestionPart(BankLineOf(line));
}

std::vector<BestMatch> FindBestMatches(const Bank& mainBank, const Bank& checkBank, std::string_view shown,
                                       std::size_t top) {
    return ChooseAnswer(mainBank, checkBank, shown, top).candidates;
}

} // namespace zhidu
