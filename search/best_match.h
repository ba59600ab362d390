// The lines of both banks most like a question, scored by what the question is about (its cue)
// and what it asks (its frame).
#pragma once

#include "search/answer_thresholds.h"
#include "search/match_source.h"

#include <vector>

namespace zhidu {

// Scores run from 0 (nothing in common) to 1 (the same cue asked the same way); a line is a match
// above kBestMatchThreshold.

struct BestMatch {
    GbkText line; // the bank line as the search lists it: check-bank lines carry kCheckBankPrefix
    double score; // higher is better; only lines above the threshold are returned
};

// The lines of both banks whose question is most like `question` (a question already read off the
// page: standard form, without its number, tags and options), best first, at most `top`, all of
// them scoring above `threshold`.
std::vector<BestMatch> MatchQuestion(const Bank& mainBank, const Bank& checkBank, std::string_view question,
                                     std::size_t top, double threshold = kBestMatchThreshold);
// The same over any source of the banks' lines and index figures.
std::vector<BestMatch> MatchQuestion(const MatchSource& mainBank, const MatchSource& checkBank,
                                     std::string_view question, std::size_t top,
                                     double threshold = kBestMatchThreshold);

// The terms (characters and neighbouring pairs) whose figures MatchQuestion reads for `question`,
// besides the document frequency of every character.
std::vector<MatchTerm> TermsAsked(std::string_view question);

} // namespace zhidu
