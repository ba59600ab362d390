// The main window: every control at its place, the event table and the handlers. Each handler
// reads the controls it needs, calls the core, and writes the result back into the controls.
//   window_layout.cpp    the controls, their places and properties, the popup menu
//   event_table.cpp      which event runs which handler
//   window_controls.cpp  reads and writes of controls that several handlers share
//   window_handlers.cpp  the window's own handlers (help, advanced switch, menu, timer)
//   bank_loading.cpp     start-up and the loading of the banks
//   web_search_offer.cpp the offer of a web search
//   search_command.cpp   the search
//   list_commands.cpp    the hit list, its popup menu and the save button
//   hit_list_keys.cpp    the hit list from the keyboard
//   new_entries.cpp      the entry boxes and the entry button
//   import_commands.cpp  the count label's import prompt and the symbol processing
//   duplicate_review.cpp the duplicate statistics and the batch review of a letter list
//   answer_modes.cpp     answers from the screen (F2, F3) and the clipboard, the stay-on-top option;
//                        the notification (answer_notice.cpp) and the tray icon (answer_tray.cpp)
//   chosen_answer.cpp    how the answer to a read or copied question shows: sure, unsure or none
#pragma once

#include "bank/bank_store.h"
#include "commands/load_bank.h"
#include "commands/record_files.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/input_decoding.h"
#include "platform/owned_file.h"
#include "platform/progress.h"
#include "search/answer_choice.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zhidu {

class BrowserBox;
class ClickLabel;
class ClipboardWatch;
class ScreenAnswer;
class EditBox;
class HitList;

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    // Creates the window with its controls and runs the start-up sequence over `store`.
    explicit MainWindow(BankStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The caption as the handlers set it (the title bar may show it differently escaped).
    const GbkText& Caption() const { return caption_; }

    // Start-up and loading.
    void StartUp();
    // Appends the embedded default bank, or a file chosen in the open dialog; false when nothing
    // was loaded (a cancel or a file that could not be read).
    bool LoadMainBank(BankSource source);
    void LoadCheckBank();
    void LoadCheckList();

    // The window's own handlers.
    void ClearSearchBox();
    void OpenListMenu();
    void ShowUsageHelp();
    void ToggleAdvancedControls();
    void TrimMemoryTick();

    void OfferWebSearch();
    // The hit list and the browser box share one place; whichever is in front is seen.
    void BringListToFront();
    void BringBrowserToFront();

    void SearchCommand();

    // The hit list, its popup menu and the save button.
    void ShowAnswer();
    void DeleteEntry();
    void ModifyEntry();
    void RecordError();
    void RecordUsage();
    void DeleteAllEntries();
    void SaveMainBank();
    void DeleteDuplicates();
    // The keyboard path: from the search box into the list and back, and the answer copied.
    void EnterHitList();
    void LeaveHitList();
    void CopySelectedAnswer();

    // New entries.
    void EnterNewEntry();
    void PasteIntoQuestionBox();
    void PasteIntoAnswerBox();
    void EmptyQuestionBox();
    void EmptyAnswerBox();

    // The count label. True when the prompt led to a bank loaded.
    bool ImportPrompt();
    void SymbolProcessing();

    // Duplicate analysis.
    void DuplicateStatisticsCommand();
    void BatchJumpPrompt();
    void BatchReviewStep();

    // Answers from the screen and the clipboard: the best-matching lines of both banks are listed,
    // best first, and a sure answer is shown as a click on its line would show it. The first answer
    // after a change of the banks builds their index aside, while the window paints.
    void SelectScreenRegion();
    void CaptureRememberedRegion();
    void AnswerQuestion(const GbkText& shown);
    // Sure: the chosen line selected as by a click, its option letter and answer in the caption,
    // its similarity in the status label. Unsure: the candidates listed, none selected, the
    // question in the search box and the reason in the status label. No match: an empty list.
    void ShowChosenAnswer(const ChosenAnswer& answer);
    // A read that gave no text: no answer is shown, and `why` in the status label.
    void ShowNoAnswer(std::string_view why);
    void SetClipboardWatch(bool on);
    void SetStayOnTop(bool on);
    ScreenAnswer& ScreenAnswers() { return *screenAnswer_; }

  signals:
    // A sure answer shown: the caption as it shows it, and the question it answers. The
    // notification and the tray icon tell it where the user looks.
    void SureAnswerShown(const GbkText& caption, const GbkText& question);

  protected:
    bool event(QEvent* event) override;

  private:
    void BuildControls();
    // Names and descriptions that screen readers announce for the controls.
    void DescribeControls();
    void BuildListMenu();
    void WireEvents();
    // The keys F2 and F3, the popup menu's entries for them and the options, as last chosen.
    void BuildAnswerModes();
    // Shows the answer to a question that arrives by itself (a copy, a finished recognition), or
    // that a read gave none: while a long command works it waits, the newest one only, until the
    // command is over.
    void WhenIdle(std::function<void()> answer);
    void PlaceOnScreen();
    void FitOuterSize();

    // The clipboard into an entry box, in standard form.
    void PasteInto(EditBox* box);

    // Shared reads and writes of controls.
    GbkText SearchText() const;
    void SetSearchText(std::string_view text);
    void SetCaption(std::string_view caption);
    // Empties the hit list and lists `lines` in its sort order.
    void ListLines(const TextList& lines, const Progress& progress = {});
    // "总共" + count + "道" in the count label.
    void ShowCount(std::size_t count);
    // "总共" + the size of the main bank + "个" in the count label.
    void ShowBankSize();
    void ShowStatus(std::string_view text);
    // `text` and a random number from 100 to 999, so that a repeated result still changes the label.
    void ShowNumberedStatus(std::string_view text);
    // A file that could not be read (读取失败) is named in the status label; the system's reason
    // goes to the error stream.
    void ShowReadFailure(std::string_view name, const FileError& error);
    // A save that failed shows 保存失败 and a number, its reason on the error stream; one that
    // stands with a warning (the folder not flushed) writes the warning there. True when it saved.
    bool ReportSave(bool saved, std::string_view name, const FileError& error);
    // The selected item of the hit list, if any.
    std::optional<GbkText> SelectedItem() const;
    // Selects row `row` and does what a click on it does, so that the search box names the line
    // the list commands act on. Every selection the program makes goes through here.
    void SelectRow(int row);
    // "答案:" and the answer of `item` in the caption, after the letter of the option it matches.
    void ShowAnswerOf(const GbkText& item, char optionLetter = 0);
    // The question an answer was for, seen from the search box: its tooltip, and the box itself
    // (scrolled to its start) when `intoBox`.
    void ShowAnsweredQuestion(const GbkText& question, bool intoBox);
    bool FilterSelected() const;

    // The first click of the batch review: the list file chosen in the open dialog.
    void LoadBatchList();

    // Opens an in-memory file holding `bytes`, positioned at its start.
    static OwnedFile OpenEmbeddedText(std::string_view bytes);
    // Shows the open dialog with `defaultName` and opens for reading whatever name it holds then.
    // None when no file has that name (a cancel leaves a pattern such as *.txt); none with `error`
    // set when the file is there but cannot be opened, which the caller must not take for an empty
    // one.
    OwnedFile OpenChosenFile(std::string_view defaultName, FileError& error);
    // When characters were replaced in a conversion, says how many in the status label, after
    // `before` if given; otherwise leaves the label alone.
    void ShowReplacedCount(std::size_t replaced, std::string_view before = {});
    // "略去" + count + "个GBK外字符": typed or pasted characters that GBK cannot hold.
    void ShowLeftOutCount(std::size_t leftOut);

    BankStore& store_;
    GbkText caption_;
    QSize frameExtra_;
    OpenDialogState fileDialog_; // 通用对话框1
    NewEntryLog newEntryLog_;

    QLabel* picture_ = nullptr;
    QPushButton* advancedButton_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QPushButton* duplicatesButton_ = nullptr;
    QPushButton* letterListButton_ = nullptr;
    QRadioButton* rawOption_ = nullptr;
    QRadioButton* filterOption_ = nullptr;
    ClickLabel* statusLabel_ = nullptr;
    QTimer* clock_ = nullptr;
    BrowserBox* browserBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* enterButton_ = nullptr;
    EditBox* answerBox_ = nullptr;
    EditBox* questionBox_ = nullptr;
    ClickLabel* countLabel_ = nullptr;
    HitList* hitList_ = nullptr;
    EditBox* searchBox_ = nullptr;
    QMenu* listMenu_ = nullptr;
    ScreenAnswer* screenAnswer_ = nullptr;
    ClipboardWatch* clipboardWatch_ = nullptr;
    std::function<void()> waitingAnswer_;
    QTimer* questionWait_ = nullptr;
    QAction* watchAction_ = nullptr;
    QAction* onTopAction_ = nullptr;
};

} // namespace zhidu
