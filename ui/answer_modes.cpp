// Answers from the screen and the clipboard, and the stay-on-top option. All are off at first
// start; the keys F2 and F3 act only when pressed.
#include "platform/gbk_codec.h"
#include "search/best_match.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/clipboard_watch.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/main_window.h"
#include "ui/screen_answer.h"

#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace zhidu {

namespace {

// As many lines as the list shows without scrolling.
constexpr std::size_t kBestMatchCount = 10;

QAction* AddOption(QMenu* menu, std::string_view caption, bool on) {
    QAction* action = menu->addAction(GbkToQString(caption));
    action->setCheckable(true);
    action->setChecked(on);
    return action;
}

} // namespace

void MainWindow::BuildAnswerModes() {
    ScreenAnswer::Reports reports{
        [this](const GbkText& text) { AnswerWhenIdle({text}); },
        [this](std::string_view status) { ShowStatus(status.empty() ? texts::kStatusInitial : status); }};
    screenAnswer_ = new ScreenAnswer(std::move(reports), this);
    clipboardWatch_ = new ClipboardWatch(
        [this](const GbkText& text, std::size_t leftOut) {
            AnswerWhenIdle({text, leftOut});
        },
        this);
    questionWait_ = new QTimer(this);
    questionWait_->setSingleShot(true);
    questionWait_->setInterval(50);
    connect(questionWait_, &QTimer::timeout, this, [this] {
        if (waitingQuestion_) AnswerWhenIdle(*std::exchange(waitingQuestion_, std::nullopt));
    });

    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            &MainWindow::SelectScreenRegion);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &MainWindow::CaptureRememberedRegion);

    listMenu_->addSeparator();
    connect(listMenu_->addAction(GbkToQString(texts::kMenuChooseRegion)), &QAction::triggered, this,
            &MainWindow::SelectScreenRegion);
    connect(listMenu_->addAction(GbkToQString(texts::kMenuCaptureAgain)), &QAction::triggered, this,
            &MainWindow::CaptureRememberedRegion);
    watchAction_ = AddOption(listMenu_, texts::kMenuWatchClipboard, options::ClipboardWatch());
    onTopAction_ = AddOption(listMenu_, texts::kMenuStayOnTop, options::StayOnTop());
    connect(watchAction_, &QAction::toggled, this, &MainWindow::SetClipboardWatch);
    connect(onTopAction_, &QAction::toggled, this, &MainWindow::SetStayOnTop);

    if (watchAction_->isChecked()) clipboardWatch_->SetOn(true);
    if (onTopAction_->isChecked()) setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The long command's reports let timers and the window system's events run, a copy's among them;
// answered there, the question would read the banks and the list half-changed. The count of
// characters left out waits with it, as the command's own result would overwrite it.
void MainWindow::AnswerWhenIdle(const ArrivedQuestion& question) {
    if (!LongWork::Running()) {
        ShowBestMatches(question.text);
        ShowLeftOutCount(question.leftOut);
        return;
    }
    waitingQuestion_ = question;
    questionWait_->start();
}

void MainWindow::SelectScreenRegion() {
    screenAnswer_->ChooseRegion();
}

void MainWindow::CaptureRememberedRegion() {
    screenAnswer_->CaptureRegion();
}

void MainWindow::ShowBestMatches(const GbkText& question) {
    const GbkText text = ToStandardForm(question);
    SetSearchText(text);
    TextList lines;
    for (BestMatch& match : FindBestMatches(store_.mainBank, store_.checkBank, text, kBestMatchCount))
        lines.push_back(std::move(match.line));
    hitList_->Items().ListBoxShowInOrder(lines);
    BringListToFront();
    ShowCount(lines.size());
    if (lines.empty()) {
        SetCaption(texts::kWindowTitle);
        return;
    }
    hitList_->SetSelection(0);
    ShowAnswerOf(lines.front());
}

void MainWindow::SetClipboardWatch(bool on) {
    clipboardWatch_->SetOn(on);
    watchAction_->setChecked(on);
    options::SetClipboardWatch(on);
}

// Changing a window flag hides a shown window; it is shown again at once.
void MainWindow::SetStayOnTop(bool on) {
    onTopAction_->setChecked(on);
    options::SetStayOnTop(on);
    if (on == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();
}

} // namespace zhidu
