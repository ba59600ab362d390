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
#include <utility>

namespace zhidu {

using Handler = void (MainWindow::*)();

void MainWindow::WireEvents() {
    const std::pair<QPushButton*, Handler> clicks[] = {
        {advancedButton_, &MainWindow::ToggleAdvancedControls},
        {checkButton_, &MainWindow::LoadCheckList},
        {duplicatesButton_, &MainWindow::DuplicateStatisticsCommand},
        {letterListButton_, &MainWindow::BatchReviewStep},
        {saveButton_, &MainWindow::SaveMainBank},
        {enterButton_, &MainWindow::EnterNewEntry},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, handler);

    // In the order of the menu's items.
    const Handler menuHandlers[] = {&MainWindow::RecordUsage, &MainWindow::RecordError,
                                    &MainWindow::ModifyEntry, &MainWindow::DeleteDuplicates,
                                    &MainWindow::DeleteEntry, &MainWindow::DeleteAllEntries};
    const QList<QAction*> items = listMenu_->actions();
    for (std::size_t i = 0; i < std::size(menuHandlers); ++i)
        connect(items[static_cast<qsizetype>(i)], &QAction::triggered, this, menuHandlers[i]);

    connect(statusLabel_, &ClickLabel::leftPressed, this, &MainWindow::ShowUsageHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &MainWindow::ShowUsageHelp);
    connect(countLabel_, &ClickLabel::leftPressed, this, &MainWindow::ImportPrompt);
    connect(clock_, &QTimer::timeout, this, &MainWindow::TrimMemoryTick);

    connect(questionBox_, &EditBox::leftPressed, this, &MainWindow::PasteIntoQuestionBox);
    connect(questionBox_, &EditBox::doubleClicked, this, &MainWindow::EmptyQuestionBox);
    connect(answerBox_, &EditBox::leftPressed, this, &MainWindow::PasteIntoAnswerBox);
    connect(answerBox_, &EditBox::doubleClicked, this, &MainWindow::EmptyAnswerBox);

    connect(hitList_, &HitList::rightPressed, this, &MainWindow::OpenListMenu);
    connect(hitList_, &HitList::itemSelected, this, &MainWindow::ShowAnswer);
    connect(hitList_, &HitList::itemDoubleClicked, this, &MainWindow::DeleteEntry);
    connect(hitList_, &HitList::copyPressed, this, &MainWindow::CopySelectedAnswer);
    connect(hitList_, &HitList::escapePressed, this, &MainWindow::LeaveHitList);

    for (EditBox* box : {searchBox_, questionBox_, answerBox_})
        connect(box, &EditBox::charactersLeftOut, this, [this](int count) { ShowLeftOutCount(count); });

    connect(searchBox_, &EditBox::doubleClicked, this, &MainWindow::ClearSearchBox);
    connect(searchBox_, &EditBox::keyDown, this, [this](int keyCode) {
        if (keyCode == kEnterKeyCode) SearchCommand();
        if (keyCode == Qt::Key_Down || keyCode == Qt::Key_PageDown) EnterHitList();
    });
    // The browser box's request for a new window is answered inside the browser module.
}

} // namespace zhidu
