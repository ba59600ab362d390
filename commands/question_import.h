// Importing a file of questions: which road a chosen file takes, the text files' lines and rows as
// the layout reader takes them, and the summary that the preview and zhidu-cli import show.
#pragma once

#include "commands/question_layout.h"

#include <string_view>

namespace zhidu {

enum class FileForm {
    Document,    // a Word document, a spreadsheet or a PDF: read by its container
    Unsupported, // a binary file of another kind (an old .doc or .xls)
    Text,        // a text file
};

// What a file is, by its name's extension and its first bytes.
FileForm FormOfFile(std::string_view name, std::string_view head);
// Whether a file's name ends in .csv (its lines are rows of cells separated by commas).
bool IsCsvName(std::string_view name);

// The lines of a text (split at CR LF, LF or CR), or the rows of a CSV text, as blocks.
DocumentText TextDocument(std::string_view gbk, bool csv);

// Whether a text is a bank already: nearly every line that is not empty (split as the import splits
// it) is a question, 【, an answer and 】. Such a text is imported line by line, as it always was.
bool InBankLineForm(std::string_view gbk);
// Whether a text that is not a bank holds questions the layout reader can take: questions with an
// answer, at least one for every kMostLinesPerQuestion lines, so that a text of other lines keeps
// being imported as it was.
inline constexpr std::size_t kMostLinesPerQuestion = 20;
bool HoldsQuestions(const ImportedQuestions& questions, std::string_view gbk);

// The summary: how many questions were found, stored, lacking an answer and unreadable, then
// each one that is not stored, with its place (at most `listed` of them).
GbkText ImportSummary(const ImportedQuestions& questions, std::size_t listed = 50);
// The bank lines, joined with CR LF after each.
GbkText ImportedBankText(const ImportedQuestions& questions);

} // namespace zhidu
