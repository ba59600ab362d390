// How often best match puts the right line first, on the built-in banks' questions as a quiz
// page shows them.
#include "search/answer_choice.h"
#include "search/search.h"
#include "tests/support/built_in_banks.h"
#include "tests/support/noisy_questions.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zhidu {
namespace {

using Banks = test::BuiltInBanks;

// The share of the set whose first match has the question it was made from. Lines with the
// same question characters (a question that is in both banks, or asked twice) count alike: no
// text can tell them apart.
double RightFirstRate(const Banks& banks, const std::vector<test::NoisyQuestion>& set) {
    std::size_t right = 0;
    std::size_t shown = 0;
    for (const test::NoisyQuestion& q : set) {
        const std::vector<BestMatch> best = FindBestMatches(banks.main, banks.check, q.text, 1);
        std::string_view line = best.empty() ? std::string_view() : std::string_view(best[0].line);
        if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
        if (!best.empty() && MatchCharacters(QuestionPart(line)) == MatchCharacters(q.question)) {
            ++right;
        } else if (shown++ < 10) {
            std::cout << "wrong: " << test::Utf8(q.text) << " -> "
                      << (best.empty() ? "" : test::Utf8(best[0].line)) << "\n";
        }
    }
    return static_cast<double>(right) / static_cast<double>(set.size());
}

TEST(BestMatchQuality, RightLineFirstWithATenthOfTheCharactersReplaced) {
    const Banks banks;
    const std::vector<test::NoisyQuestion> set = test::NoisyBankQuestions(16, 0.1);
    ASSERT_GT(set.size(), 4000U);
    const double rate = RightFirstRate(banks, set);
    std::cout << "right line first: " << rate * 100 << "% of " << set.size() << "\n";
    EXPECT_GE(rate, 0.99);
}

TEST(BestMatchQuality, EveryCleanQuestionFindsItsLine) {
    const Banks banks;
    EXPECT_EQ(RightFirstRate(banks, test::NoisyBankQuestions(7, 0.0)), 1.0);
}

} // namespace
} // namespace zhidu
