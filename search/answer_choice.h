// The answer to a question as a screen or a copy shows it: the best-matching lines of both banks,
// and whether one of them answers it surely enough to be shown. A wrong answer shown as sure is
// worse than none, so anything short of a clear winner is unsure.
#pragma once

#include "search/best_match.h"
#include "search/cue_difference.h"

#include <cstddef>
#include <vector>

namespace zhidu {

enum class AnswerVerdict {
    Sure,    // one answer, clearly ahead of every other answer
    Unsure,  // candidates, but none clearly right
    NoMatch, // no line similar enough
};

enum class UnsureReason {
    None,
    CloseAnswers,    // two or more different answers score about the same
    LowScore,        // the best line is similar, but not similar enough to be sure
    NoOptionMatches, // the question shows options, and no candidate's answer is among them
    NotInBank,       // the closest line differs from the question in a number, a name, a negation …
    KindDiffers,     // a multiple-choice question and a line with one answer, or the reverse
    BareLetter,      // the line's answer is a letter of options it does not hold
    NoAnswer,        // the best line names no answer: no 【, or nothing between 【 and 】
};

struct ChosenAnswer {
    AnswerVerdict verdict = AnswerVerdict::NoMatch;
    UnsureReason reason = UnsureReason::None;
    // Best first; lines whose answer is among the question's options come before the others.
    std::vector<BestMatch> candidates;
    // The candidate the answer is of (0 unless a verdict other than NoMatch says otherwise).
    std::size_t chosen = 0;
    // The letters of the screen's options the chosen line's answer names (A, or ACD for a set), in
    // the screen's order; empty when the question shows no options.
    std::string letters;
    // The first of them, or 0.
    char optionLetter = 0;
    // What the caption names after 答案: the letters and their options' texts (B 孟浩然), or the
    // line's answer.
    GbkText answerText;
    // How far the chosen line scores above the best line with another answer (with options, another
    // option's answer).
    double lead = 0.0;
    // How many different answers are close to the best one (CloseAnswers), the best's included.
    std::size_t closeAnswers = 0;
    // The question as it was read (standard form, without the page around it and its options).
    GbkText question;
    // With NotInBank: what tells the question from the chosen line.
    CueDifference difference;
};

// The answer to `shown` (GBK text as a screen or a copy shows it) from both banks, with at most
// `top` candidates; `certainty` says which characters a recognition may have misread.
ChosenAnswer ChooseAnswer(const Bank& mainBank, const Bank& checkBank, std::string_view shown,
                          std::size_t top, const ReadCertainty& certainty = {});
// The same over any source of the banks' lines and index figures.
ChosenAnswer ChooseAnswer(const MatchSource& mainBank, const MatchSource& checkBank, std::string_view shown,
                          std::size_t top, const ReadCertainty& certainty = {});
// The terms whose figures ChooseAnswer reads for `shown`, over every reading it tries (repeats
// included), besides the document frequency of every character.
std::vector<MatchTerm> TermsToAnswer(std::string_view shown);

// The question part of a candidate's line (without the check bank's mark).
std::string_view QuestionOfCandidate(std::string_view line);

// The candidates of ChooseAnswer alone.
std::vector<BestMatch> FindBestMatches(const Bank& mainBank, const Bank& checkBank, std::string_view shown,
                                       std::size_t top);

} // namespace zhidu
