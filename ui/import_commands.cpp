// The count label's import prompt and the symbol processing of a text file.
#include "commands/question_file.h"
#include "commands/symbol_processing.h"
#include "platform/dialogs.h"
#include "platform/input_decoding.h"
#include "platform/owned_file.h"
#include "texts/window_texts.h"
#include "ui/bank_control.h"
#include "ui/long_work.h"
#include "ui/window_controls.h"

#include <cstdio>

namespace zhidu {
namespace {

// The lines of an import the preview shows.
constexpr std::size_t kPreviewLines = 20;

// The status text of a file of questions that could not be read, or none.
std::string_view FailureText(const QuestionFile& file) {
    if (file.unsupported) return texts::kDocumentUnsupported;
    switch (file.failure) {
    case DocumentFailure::Damaged:
        return texts::kDocumentDamaged;
    case DocumentFailure::Encrypted:
        return texts::kDocumentEncrypted;
    case DocumentFailure::TooLarge:
        return texts::kDocumentTooLarge;
    case DocumentFailure::WithoutText:
        return texts::kDocumentScanned;
    case DocumentFailure::ModuleMissing:
        return texts::kDocumentModuleMissing;
    case DocumentFailure::None:
        break;
    }
    if (file.questions.Found() == 0) return texts::kImportNothingFound;
    return {};
}

} // namespace

// Yes and Yes: a bank file; Yes and No: the embedded default bank; No: the symbol processing.
bool BankControl::ImportPrompt() {
    Dialogs& dialogs = Dialogs::Current();
    const GbkText caption(texts::kPromptCaption);
    using msgbox::Icon, msgbox::Result, msgbox::Style;
    const Result load = dialogs.ShowMessageBox(GbkText(texts::kAskImportOrSymbols),
                                               Style::YesNo | Icon::Information, caption);
    if (load != Result::Yes) {
        SymbolProcessing();
        return false;
    }
    const Result custom =
        dialogs.ShowMessageBox(GbkText(texts::kAskImportSource), Style::YesNo | Icon::Question, caption);
    return LoadMainBank(custom == Result::Yes ? BankSource::ChosenFile : BankSource::DefaultBank);
}

bool BankControl::ImportQuestions(const QuestionFile& file) {
    if (const std::string_view failure = FailureText(file); !failure.empty()) {
        controls_.ShowStatus(failure);
        if (!file.reason.empty()) std::fprintf(stderr, "zhidu: %s\n", file.reason.c_str());
        return false;
    }
    const ImportedQuestions& questions = file.questions;
    ImportPreview preview{
        GbkText(texts::kImportPreviewTitle), ImportSummary(questions), GbkText(texts::kImportFirstLines), {}};
    for (std::size_t i = 0; i < questions.stored.size() && i < kPreviewLines; ++i)
        preview.firstLines.push_back(questions.stored[i].line);
    if (!Dialogs::Current().ShowImportPreview(preview)) return false;
    DecodedInput input;
    input.text = ImportedBankText(questions);
    input.replaced = questions.replaced;
    LongWork work(controls_.statusLabel);
    ShowLoadedMainBank(input, work);
    return true;
}

// The chosen file is only read, so a read-only file is processed too; a cancel or a file that
// cannot be opened or read ends the command without touching anything. The output replaces the
// old one in one write.
void BankControl::SymbolProcessing() {
    FileError openError;
    OwnedFile file = OpenChosenFile(texts::kAnyTextFile, openError);
    if (openError) controls_.ShowReadFailure(fileDialog_.fileName, openError);
    if (!file) return;
    DecodedInput input;
    FileError error;
    bool written = false;
    {
        LongWork work(controls_.statusLabel);
        input = work.Aside([&] { return ReadInputText(file.get()); });
        file.reset();
        if (input.error) {
            controls_.ShowReadFailure(fileDialog_.fileName, input.error);
            return;
        }
        const GbkText processed = SymbolProcessedText(input.text, work.Tracker());
        written = work.Aside([&] {
            return WriteFile(JoinTexts({controls_.store.runDirectory, texts::kSymbolOutputFile}), {processed},
                             &error);
        });
    }
    controls_.ShowBankSize();
    if (controls_.ReportSave(written, texts::kSymbolOutputFile, error))
        controls_.ShowReplacedCount(input.replaced);
}

} // namespace zhidu
