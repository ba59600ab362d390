// The main window: every control at its place (window_layout.cpp), their names for screen readers
// (accessibility.cpp), the event table that wires each control's events to a controller's handler
// (event_table.cpp) and the window's own handlers (window_handlers.cpp). What the handlers do
// lives in the controllers, each with its own files:
//   SearchControl   (search_control.h)  the search and the offer of a web search
//   ListCommands    (list_commands.h)   the hit list, its popup menu, the save button, new entries
//   BankControl     (bank_control.h)    start-up, loading and importing banks, duplicate analysis
//   AnswerControl   (answer_control.h)  answers from the screen and the clipboard
// They share the controls and their common reads and writes through WindowControls
// (window_controls.h).
#pragma once

#include "bank/bank_store.h"
#include "ui/answer_control.h"
#include "ui/bank_control.h"
#include "ui/list_commands.h"
#include "ui/search_control.h"
#include "ui/window_controls.h"

#include <QWidget>

namespace zhidu {

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    // Creates the window with its controls and runs the start-up sequence over `store`.
    explicit MainWindow(BankStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The caption as the handlers set it (the title bar may show it differently escaped).
    const GbkText& Caption() const { return controls_.Caption(); }

    // The window's own handlers.
    void OpenListMenu();
    void ShowUsageHelp();
    void ToggleAdvancedControls();
    void TrimMemoryTick();

    // Commands that tests and benchmarks start directly, as the controls would.
    bool LoadMainBank(BankSource source) { return banks_->LoadMainBank(source); }
    void LoadStartBank() { banks_->LoadStartBank(); }
    void LoadCheckList() { banks_->LoadCheckList(); }
    void SymbolProcessing() { banks_->SymbolProcessing(); }
    void BatchReviewStep() { banks_->BatchReviewStep(); }
    void SearchCommand() { search_->SearchCommand(); }
    void OfferWebSearch() { search_->OfferWebSearch(); }
    void BringListToFront() { controls_.BringListToFront(); }
    void BringBrowserToFront() { controls_.BringBrowserToFront(); }
    void DeleteEntry() { list_->DeleteEntry(); }
    void DeleteDuplicates() { list_->DeleteDuplicates(); }
    void SelectScreenRegion() { answers_->SelectScreenRegion(); }
    void CaptureRememberedRegion() { answers_->CaptureRememberedRegion(); }
    void AnswerQuestion(const GbkText& shown) { answers_->AnswerQuestion(shown); }
    void ShowChosenAnswer(const ChosenAnswer& answer) { answers_->ShowChosenAnswer(answer); }
    void SetClipboardWatch(bool on) { answers_->SetClipboardWatch(on); }
    ScreenAnswer& ScreenAnswers() { return answers_->ScreenAnswers(); }
    QuestionFollow& FollowQuestion() { return answers_->FollowQuestion(); }

  protected:
    bool event(QEvent* event) override;

  private:
    void BuildControls();
    // Names and descriptions that screen readers announce for the controls.
    void DescribeControls();
    void BuildListMenu();
    void WireEvents();
    void PlaceOnScreen();
    void FitOuterSize();

    WindowControls controls_;
    QSize frameExtra_;
    bool iconQueued_ = false;
    SearchControl* search_ = nullptr;
    BankControl* banks_ = nullptr;
    ListCommands* list_ = nullptr;
    AnswerControl* answers_ = nullptr;
};

} // namespace zhidu
