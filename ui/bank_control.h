// The banks: start-up and the loading of the main bank and the check bank (bank_loading.cpp), the
// count label's import prompt and the symbol processing (import_commands.cpp), the duplicate
// statistics and the batch review of a letter list (duplicate_review.cpp).
#pragma once

#include "commands/load_bank.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/input_decoding.h"
#include "platform/owned_file.h"

#include <QObject>

namespace zhidu {

class LongWork;
struct QuestionFile;
class SearchControl;
class WindowControls;

class BankControl : public QObject {
    Q_OBJECT

  public:
    // The batch review searches each item of its list through `search`.
    BankControl(WindowControls& controls, SearchControl& search, QObject* parent);

    void StartUp();
    // Appends the embedded default bank, or a file chosen in the open dialog; false when nothing
    // was loaded (a cancel or a file that could not be read).
    bool LoadMainBank(BankSource source);
    // The working bank at start: the built-in bank, or with 启动时载入上次的题库 the bank the last run
    // saved in the run directory.
    void LoadStartBank();
    void LoadCheckBank();
    void LoadCheckList();

    // The count label. True when the prompt led to a bank loaded.
    bool ImportPrompt();
    void SymbolProcessing();

    void DuplicateStatisticsCommand();
    void BatchJumpPrompt();
    void BatchReviewStep();

  private:
    // The checkable entry 启动时载入上次的题库 of the list's menu, remembered in the settings.
    void AddLastBankOption();
    // Replaces the main bank by the saved bank `path`; false, with `error` set, when it is missing
    // or cannot be read.
    bool LoadLastSavedBank(std::string_view path, FileError& error);
    // The first click of the batch review: the list file chosen in the open dialog.
    void LoadBatchList();
    // Appends a bank's text that has been read to the main bank, lists the whole bank and shows
    // its size.
    void ShowLoadedMainBank(const DecodedInput& input, const LongWork& work);
    // Shows the open dialog with `defaultName` and opens for reading whatever name it holds then.
    // None when no file has that name (a cancel leaves a pattern such as *.txt); none with `error`
    // set when the file is there but cannot be opened, which the caller must not take for an empty
    // one.
    OwnedFile OpenChosenFile(std::string_view defaultName, FileError& error);
    // A file of questions that is not a bank already: its failure in the status label, or its
    // preview, and on OK its bank lines appended as a bank file's are. True when they were.
    bool ImportQuestions(const QuestionFile& file);

    WindowControls& controls_;
    SearchControl& search_;
    OpenDialogState fileDialog_; // 通用对话框1
};

} // namespace zhidu
