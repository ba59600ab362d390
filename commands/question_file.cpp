#include "commands/question_file.h"

namespace zhidu {

QuestionFile ReadQuestionFile(std::string_view name, ByteBuffer bytes) {
    QuestionFile file;
    switch (FormOfFile(name, std::string_view(bytes).substr(0, 1024))) {
    case FileForm::Unsupported:
        file.unsupported = true;
        return file;
    case FileForm::Document: {
        DocumentRead read = ReadDocument(bytes);
        bytes = {};
        file.failure = read.failure;
        file.reason = std::move(read.reason);
        if (file.failure == DocumentFailure::None) file.questions = ReadQuestionLayout(read.text);
        return file;
    }
    case FileForm::Text:
        break;
    }
    file.input = DecodeInputFile(std::move(bytes));
    if (InBankLineForm(file.input.text)) {
        file.asBankText = true;
        return file;
    }
    file.questions = ReadQuestionLayout(TextDocument(file.input.text, IsCsvName(name)));
    file.questions.replaced = file.input.replaced;
    file.asBankText = !HoldsQuestions(file.questions);
    return file;
}

} // namespace zhidu
