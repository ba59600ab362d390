// Which of a screen's options a bank line's answer names: the option whose text is its answer,
// every option of a set, the true or false option of a verdict. The screen's own letters are named,
// never the bank's, since a quiz may show its options in another order.
#pragma once

#include "search/line_answer.h"
#include "text/match_text.h"

#include <vector>

namespace zhidu {

// A screen's options as best match compares them.
struct ScreenOptions {
    explicit ScreenOptions(const std::vector<QuestionOption>& shown);

    const std::vector<QuestionOption>& shown;
    std::vector<std::vector<MatchCode>> codes;
};

// The indexes of the options `answer` names, in the screen's order; empty when it names none, or
// not all of a set.
std::vector<std::size_t> OptionsNamed(const LineAnswer& answer, const ScreenOptions& options);

} // namespace zhidu
