// A file chosen to be imported, read into questions: a Word document, a spreadsheet or a PDF
// through its container, a text file (GBK, UTF-8 or UTF-16) line by line, a CSV file row by row.
#pragma once

#include "commands/question_import.h"
#include "platform/document_reading.h"
#include "platform/input_decoding.h"

namespace zhidu {

struct QuestionFile {
    // A text file that is a bank already, or holds no question the reader can take: it is
    // imported line by line as it always was, from `input`.
    bool asBankText = false;
    DecodedInput input;
    ImportedQuestions questions;
    bool unsupported = false; // an old binary .doc or .xls
    // Why the file could not be read; TooLarge also for a document over 64 MB and a text of
    // questions over 16 MB.
    DocumentFailure failure = DocumentFailure::None;
    std::string reason; // why the documents module is missing
};

// Reads the questions of the file named `name` (for its extension) that holds `bytes`.
QuestionFile ReadQuestionFile(std::string_view name, ByteBuffer bytes);

} // namespace zhidu
