// The reader of question files: turns the paragraphs, lines and table rows of a file of questions,
// in whatever layout it holds them, into bank lines. One set of rules for every format:
// - a question begins with its number (1. 1、 (1) 第1题), or follows a question that has its answer;
//   it may run over several lines;
// - its options follow, lettered as a quiz shows them (A. A、 (A) …), one, two or four to a line,
//   or inline after the question;
// - its answer stands on a line of its own or after the options (答案:B, 正确答案:AB, 【答案】B,
//   参考答案 对), in the question's brackets ((B), (√)), or in an answer key after the questions
//   (1-5 BCADA, 1.B 2.C);
// - a sheet or a table with a heading row (题目/题干, A B C D or 选项A…, 答案, 题型) gives one
//   question per row.
// A question becomes one bank line: the question with its options (A.110 B.119 …) and the answer in
// 【】: the letters for a choice (several for a multiple choice), 对 or 错 for a true/false
// question, the text otherwise. A question without an answer, or whose answer names no option it
// has, is reported with its place and never stored.
#pragma once

#include "text/document_blocks.h"

#include <vector>

namespace zhidu {

enum class ImportFault {
    NoAnswer,          // no answer was found for it
    NoOptions,         // its answer names option letters, and it has none
    AnswerNotAnOption, // its answer is not among its options
};

struct ImportedQuestion {
    GbkText line;  // the bank line
    GbkText place; // where its question begins (第12行, 第3页第5行 …)
};

struct ImportProblem {
    GbkText place;
    GbkText question; // as read, without its number
    ImportFault fault;
};

struct ImportedQuestions {
    std::vector<ImportedQuestion> stored;
    std::vector<ImportProblem> lacking;    // NoAnswer
    std::vector<ImportProblem> unreadable; // the other faults
    std::size_t replaced = 0;              // characters GBK cannot hold, each now a '?'

    std::size_t Found() const { return stored.size() + lacking.size() + unreadable.size(); }
};

ImportedQuestions ReadQuestionLayout(const DocumentText& document);

// The place of a block as the summary names it.
GbkText PlaceText(PlaceKind kind, const DocumentBlock& block);

} // namespace zhidu
