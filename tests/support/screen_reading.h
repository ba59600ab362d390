// Test helper: the likeliest reading of a screen question as one line, "question | A:text B:text …".
#pragma once

#include "search/screen_question.h"
#include "tests/support/gbk_literal.h"

#include <string>

namespace zhidu::test {

inline std::string Reading(const char* shown) {
    const ScreenReading reading = ReadScreen(Gbk(shown)).front();
    std::string out = Utf8(reading.question);
    if (!reading.options.empty()) out += " |";
    for (const QuestionOption& option : reading.options)
        out += std::string(" ") + option.letter + ":" + Utf8(option.text);
    return out;
}

} // namespace zhidu::test
