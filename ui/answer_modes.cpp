// Answers from the screen and the clipboard, the stay-on-top option, and the answer told where the
// user looks (a notification, the tray icon). All are off at first start; the keys F2 and F3 act
// only when pressed.
#include "platform/gbk_codec.h"
#include "search/answer_choice.h"
#include "texts/window_texts.h"
#include "ui/answer_notice.h"
#include "ui/answer_options.h"
#include "ui/answer_tray.h"
#include "ui/clipboard_watch.h"
#include "ui/control_widgets.h"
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
        [this](const GbkText& text) { WhenIdle([this, text] { AnswerQuestion(text); }); },
        [this](std::string_view why) { WhenIdle([this, why = GbkText(why)] { ShowNoAnswer(why); }); },
        [this](std::string_view status) { ShowStatus(status.empty() ? texts::kStatusInitial : status); }};
    screenAnswer_ = new ScreenAnswer(std::move(reports), this);
    // The count of characters left out waits with the copy, as the command's own result would
    // overwrite it.
    clipboardWatch_ = new ClipboardWatch(
        [this](const GbkText& text, std::size_t leftOut) {
            WhenIdle([this, text, leftOut] {
                AnswerQuestion(text);
                ShowLeftOutCount(leftOut);
            });
        },
        this);
    // The answered question in the search box's tooltip belongs to the candidates listed with it.
    connect(&hitList_->Items(), &QAbstractItemModel::modelReset, searchBox_,
            [this] { searchBox_->setToolTip({}); });
    questionWait_ = new QTimer(this);
    questionWait_->setSingleShot(true);
    questionWait_->setInterval(50);
    connect(questionWait_, &QTimer::timeout, this, [this] {
        if (waitingAnswer_) WhenIdle(std::exchange(waitingAnswer_, nullptr));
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

    const auto status = [this](std::string_view text) { ShowStatus(text); };
    auto* notice = new AnswerNotice(
        this, AddOption(listMenu_, texts::kMenuNotifyAnswer, options::NotifyAnswer()), status);
    auto* tray = new AnswerTray(this, listMenu_,
                                AddOption(listMenu_, texts::kMenuTrayIcon, options::TrayIcon()), status);
    connect(this, &MainWindow::SureAnswerShown, notice, &AnswerNotice::Announce);
    connect(this, &MainWindow::SureAnswerShown, tray, &AnswerTray::ShowAnswer);

    if (watchAction_->isChecked()) clipboardWatch_->SetOn(true);
    if (onTopAction_->isChecked()) setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The long command's reports let timers and the window system's events run, a copy's among them;
// answered there, the question would read the banks, and change the list, half-changed.
void MainWindow::WhenIdle(std::function<void()> answer) {
    if (!LongWork::Running()) {
        answer();
        return;
    }
    waitingAnswer_ = std::move(answer);
    questionWait_->start();
}

void MainWindow::SelectScreenRegion() {
    screenAnswer_->ChooseRegion();
}

void MainWindow::CaptureRememberedRegion() {
    screenAnswer_->CaptureRegion();
}

// A million lines take about a second to index at the first answer after a change of the banks;
// the choice runs aside, and input waits meanwhile, so no edit of the banks races with it.
void MainWindow::AnswerQuestion(const GbkText& shown) {
    ChosenAnswer answer;
    {
        LongWork work(statusLabel_);
        answer = work.Aside(
            [&] { return ChooseAnswer(store_.mainBank, store_.checkBank, shown, kBestMatchCount); });
    }
    ShowChosenAnswer(answer);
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
