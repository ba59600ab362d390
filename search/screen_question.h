// A question as a screen or a copy shows it, read as a person reads it: the page around it (a
// quiz's name, a counter, a timer, a type line, buttons) left out, a leading question number and
// type tags removed, and the options after it taken apart.
#pragma once

#include "text/gbk_text.h"

#include <vector>

namespace zhidu {

struct QuestionOption {
    char letter; // 'A' …: as the screen shows it, or by position where it shows none
    GbkText text;
};

struct ScreenReading {
    GbkText question; // standard form, lines joined
    std::vector<QuestionOption> options;
};

// The ways `shown` can be read, likeliest first: with the options its markers show (A. A、 A,
// (A) Ａ． and markers as a recognition misreads them, 9A 8B), or, where it shows none, with its
// last short lines taken as options or not; with or without the lines before the question's last
// lines, which may be a page's header. Never empty: when nothing would be left, the whole text in
// standard form is the question.
std::vector<ScreenReading> ReadScreen(std::string_view shown);

// The question of the likeliest reading.
GbkText ScreenQuestion(std::string_view shown);

} // namespace zhidu
