// zhidu-cli match and ocr: the answer to a question, or to the question in a picture, from the
// banks, as its candidate lines and a verdict; one at a time or many in a batch.
#pragma once

#include "app/cli_options.h"
#include "search/answer_choice.h"

#include <cstdio>
#include <string>

namespace zhidu::cli {

// The verdict of a single question as a line for the error stream (UTF-8): "sure: " and the answer
// as the window's caption shows it, after the option letter when the question shows options
// ("sure: 答案:B 孟浩然"), "unsure: " and the reason, or "no match".
std::string VerdictLine(const ChosenAnswer& answer);
// The line that opens a question's block in a batch (GBK): "# sure", a tab and the caption;
// "# unsure", a tab and the reason; or "# none".
GbkText BlockHeader(const ChosenAnswer& answer);
// 0 sure, 3 unsure, 1 no match (2 is a Failure's).
int VerdictExitCode(AnswerVerdict verdict);

// The exit code of a single question is its verdict's. A batch exits with 0 when every question
// got through, 2 when an input could not be read.
int Match(const SearchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err);
int Ocr(const SearchOptions& options, std::FILE* out, std::FILE* err);

} // namespace zhidu::cli
