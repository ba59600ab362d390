// Which event of which control runs which handler. No handler changes how the control itself
// handles the event: boxes, buttons and the list still do their usual work.
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"

#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <iterator>

namespace zhidu {

void MainWindow::WireEvents() {
    // The lambdas below capture this rather than this reference and reach controls_ only when they
    // run.
    const WindowControls& controls = controls_;
    connect(controls.advancedButton, &QPushButton::clicked, this, &MainWindow::ToggleAdvancedControls);
    connect(controls.checkButton, &QPushButton::clicked, banks_, &BankControl::LoadCheckList);
    connect(controls.duplicatesButton, &QPushButton::clicked, banks_,
            &BankControl::DuplicateStatisticsCommand);
    connect(controls.letterListButton, &QPushButton::clicked, banks_, &BankControl::BatchReviewStep);
    connect(controls.saveButton, &QPushButton::clicked, list_, &ListCommands::SaveMainBank);
    connect(controls.enterButton, &QPushButton::clicked, list_, &ListCommands::EnterNewEntry);

    // In the order of the menu's items.
    using ListCommand = void (ListCommands::*)();
    // listMenu must hold at least as many actions as there are handlers, in the same order,
    // because items[i] is indexed unchecked.
    const ListCommand menuHandlers[] = {&ListCommands::RecordUsage, &ListCommands::RecordError,
                                        &ListCommands::ModifyEntry, &ListCommands::DeleteDuplicates,
                                        &ListCommands::DeleteEntry, &ListCommands::DeleteAllEntries};
    const QList<QAction*> items = controls.listMenu->actions();
    for (std::size_t i = 0; i < std::size(menuHandlers); ++i)
        connect(items[static_cast<qsizetype>(i)], &QAction::triggered, list_, menuHandlers[i]);

    connect(controls.statusLabel, &ClickLabel::leftPressed, this, &MainWindow::ShowUsageHelp);
    // The shortcut is parented to the window, which owns it.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &MainWindow::ShowUsageHelp);
    connect(controls.countLabel, &ClickLabel::leftPressed, banks_, &BankControl::ImportPrompt);
    connect(controls.clock, &QTimer::timeout, this, &MainWindow::TrimMemoryTick);

    // A left press in either box pastes into it and a double click empties it. EditBox emits these
    // after its own handling, so the cursor has already moved.
    connect(controls.questionBox, &EditBox::leftPressed, list_, &ListCommands::PasteIntoQuestionBox);
    connect(controls.questionBox, &EditBox::doubleClicked, list_, &ListCommands::EmptyQuestionBox);
    connect(controls.answerBox, &EditBox::leftPressed, list_, &ListCommands::PasteIntoAnswerBox);
    connect(controls.answerBox, &EditBox::doubleClicked, list_, &ListCommands::EmptyAnswerBox);

    // Deleting on a double click is the same command as the menu's delete item.
    connect(controls.hitList, &HitList::rightPressed, this, &MainWindow::OpenListMenu);
    connect(controls.hitList, &HitList::itemSelected, list_, &ListCommands::ShowAnswer);
    connect(controls.hitList, &HitList::itemDoubleClicked, list_, &ListCommands::DeleteEntry);
    connect(controls.hitList, &HitList::copyPressed, list_, &ListCommands::CopySelectedAnswer);
    connect(controls.hitList, &HitList::escapePressed, list_, &ListCommands::LeaveHitList);

    // All three boxes report their dropped characters to one shared count.
    for (EditBox* box : {controls.searchBox, controls.questionBox, controls.answerBox})
        connect(box, &EditBox::charactersLeftOut, this,
                [this](int count) { controls_.ShowLeftOutCount(count); });

    connect(controls.searchBox, &EditBox::doubleClicked, search_, &SearchControl::ClearSearchBox);
    // EditBox emits keyDown before it handles the key itself. Enter runs the search, and Down or
    // PageDown move the focus into the hit list.
    connect(controls.searchBox, &EditBox::keyDown, this, [this](int keyCode) {
        if (keyCode == kEnterKeyCode) search_->SearchCommand();
        if (keyCode == Qt::Key_Down || keyCode == Qt::Key_PageDown) list_->EnterHitList();
    });
    // The browser box's request for a new window is answered inside the browser module.
}

} // namespace zhidu
