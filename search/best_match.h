// search/best_match.h
#pragma once
#include "bank/bank.h"
#include <vector>
namespace zhidu {
// Scores run from 0 (nothing in common) to 1 (the same characters in the same order). A line is a
// match when its score is above this: more than half of the weight of both questions lines up.
inline constexpr double kBestMatchThreshold = 0.5;
struct BestMatch {
    GbkText line; // the bank line as the search lists it: check-bank lines carry kCheckBankPrefix
    double score; // higher is better; only lines above the threshold are returned
};
// The lines of both banks most like `question` (GBK text as it appears on a screen: a question number,
// a type tag such as 【单选题】, full-width punctuation, options after it, recognition errors), best first,
// at most `top` of them.
std::vector<BestMatch> FindBestMatches(const Bank& mainBank, const Bank& checkBank, std::string_view question,
                                       std::size_t top);
} // namespace zhidu
