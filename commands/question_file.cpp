#include "commands/question_file.h"

namespace zhidu {
namespace {

// The largest file of questions read: a document of 64 MB, a text of 16 MB (some 200,000
// questions). A larger one is refused rather than held in memory many times over.
constexpr std::size_t kMaxDocumentBytes = 64 << 20;
constexpr std::size_t kMaxQuestionTextBytes = 16 << 20;

} // namespace

QuestionFile ReadQuestionFile(std::string_view name, ByteBuffer bytes) {
    QuestionFile file;
    switch (FormOfFile(name, std::string_view(bytes).substr(0, 1024))) {
    case FileForm::Unsupported:
        file.unsupported = true;
        return file;
    case FileForm::Document: {
        if (bytes.size() > kMaxDocumentBytes) {
            file.failure = DocumentFailure::TooLarge;
            return file;
        }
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
    if (file.input.text.size() > kMaxQuestionTextBytes) {
        file.failure = DocumentFailure::TooLarge;
        return file;
    }
    file.questions = ReadQuestionLayout(TextDocument(file.input.text, IsCsvName(name)));
    file.questions.replaced = file.input.replaced;
    file.asBankText = !HoldsQuestions(file.questions, file.input.text);
    return file;
}

} // namespace zhidu
