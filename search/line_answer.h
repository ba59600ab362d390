// What a bank line answers, read once: its question without the options it holds, those options,
// and its answer as the texts it names. Shared banks store answers in several forms: a text, the
// letter of an option the line holds (我国的匪警电话是( )A.110 B.119【A】), several letters or items
// for a multiple-choice question, a true/false word. Letters are turned into their options' texts,
// since a quiz that shuffles its options shows them under other letters.
#pragma once

#include "search/screen_question.h"

#include <vector>

namespace zhidu {

enum class AnswerKind {
    Text,   // one text: a verse, a name, a number
    Choice, // one option of the line's, named by its letter
    Set,    // several options or items: all of them are the answer
    Truth,  // a true/false statement's verdict
};

struct LineAnswer {
    GbkText question;                    // the question part without the options it holds
    std::vector<QuestionOption> options; // the options the line holds, by their letters
    AnswerKind kind = AnswerKind::Text;
    std::vector<GbkText> items; // the answer's texts: one, or each of a set
    bool truth = false;         // with Truth: whether the statement is true
    bool bareLetters = false;   // letters that no option of the line turns into a text
};

// The answer of bank line `line` (without the check bank's mark).
LineAnswer ReadLineAnswer(std::string_view line);

// Whether `text` (standard form) is a word of a true/false verdict, and which: 对 正确 √ 是 T Y
// against 错 错误 × 否 F N.
std::optional<bool> TruthOf(std::string_view text);

// The items of an answer or an option text separated by ； ; ， , 、 or spaces.
std::vector<GbkText> ItemsOf(std::string_view answer);

} // namespace zhidu
