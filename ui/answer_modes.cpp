// Answers from the screen and the clipboard, following the question, the stay-on-top option, and
// the answer told where the user looks (a notification, the tray icon). All are off at first start;
// the keys F2 and F3 act only when pressed, and from other windows only while the global keys are
// on.
#include "platform/gbk_codec.h"
#include "search/answer_choice.h"
#include "texts/window_texts.h"
#include "ui/answer_control.h"
#include "ui/answer_notice.h"
#include "ui/answer_options.h"
#include "ui/answer_tray.h"
#include "ui/clipboard_watch.h"
#include "ui/control_widgets.h"
#include "ui/global_key_control.h"
#include "ui/hit_list.h"
#include "ui/list_commands.h"
#include "ui/long_work.h"
#include "ui/question_follow.h"
#include "ui/screen_answer.h"
#include "ui/window_controls.h"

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

AnswerControl::AnswerControl(WindowControls& controls, ListCommands& list, QObject* parent)
    : QObject(parent), controls_(controls), list_(list) {
    ScreenAnswer::Reports reports{
        [this](const GbkText& text, const ReadCertainty& certainty) {
            WhenIdle([this, text, certainty] { AnswerQuestion(text, certainty); });
        },
        [this](std::string_view why) { WhenIdle([this, why = GbkText(why)] { ShowNoAnswer(why); }); },
        [this](std::string_view status) {
            controls_.ShowStatus(status.empty() ? texts::kStatusInitial : status);
        },
        [this] { WhenIdle([this] { ShowNoAnswer(texts::kRecognising); }); }};
    // Parented by the window, which the overlay gives the focus back to.
    screenAnswer_ = new ScreenAnswer(std::move(reports), &controls_.window);
    // The count of characters left out waits with the copy, as the command's own result would
    // overwrite it. Of the copies, texts and pictures alike, the last one is answered.
    clipboardWatch_ = new ClipboardWatch(
        [this](const GbkText& text, std::size_t leftOut) {
            screenAnswer_->Outdate();
            WhenIdle([this, text, leftOut] {
                AnswerQuestion(text);
                controls_.ShowLeftOutCount(leftOut);
            });
        },
        [this](QImage picture) {
            if (!picture.isNull()) {
                screenAnswer_->RecogniseLatest(std::move(picture));
                return;
            }
            screenAnswer_->Outdate();
            WhenIdle([this] { ShowNoAnswer(texts::kCopiedPictureUnreadable); });
        },
        this);
    questionFollow_ = new QuestionFollow(
        *screenAnswer_, [this](std::string_view status) { controls_.ShowStatus(status); }, this);
    // The answered question in the search box's tooltip belongs to the candidates listed with it.
    connect(&controls_.hitList->Items(), &QAbstractItemModel::modelReset, controls_.searchBox,
            [this] { controls_.searchBox->setToolTip({}); });
    questionWait_ = new QTimer(this);
    questionWait_->setSingleShot(true);
    questionWait_->setInterval(50);
    connect(questionWait_, &QTimer::timeout, this, [this] {
        if (waitingAnswer_) WhenIdle(std::exchange(waitingAnswer_, nullptr));
    });

    connect(new QShortcut(QKeySequence(Qt::Key_F2), &controls_.window), &QShortcut::activated, this,
            &AnswerControl::SelectScreenRegion);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), &controls_.window), &QShortcut::activated, this,
            &AnswerControl::CaptureRememberedRegion);

    AddMenuEntries();
}

void AnswerControl::AddMenuEntries() {
    controls_.listMenu->addSeparator();
    connect(controls_.listMenu->addAction(GbkToQString(texts::kMenuChooseRegion)), &QAction::triggered, this,
            &AnswerControl::SelectScreenRegion);
    connect(controls_.listMenu->addAction(GbkToQString(texts::kMenuCaptureAgain)), &QAction::triggered, this,
            &AnswerControl::CaptureRememberedRegion);
    watchAction_ = AddOption(controls_.listMenu, texts::kMenuWatchClipboard, options::ClipboardWatch());
    onTopAction_ = AddOption(controls_.listMenu, texts::kMenuStayOnTop, options::StayOnTop());
    connect(watchAction_, &QAction::toggled, this, &AnswerControl::SetClipboardWatch);
    connect(onTopAction_, &QAction::toggled, this, &AnswerControl::SetStayOnTop);
    QAction* followAction =
        AddOption(controls_.listMenu, texts::kMenuFollowQuestion, options::FollowQuestion());
    connect(followAction, &QAction::toggled, this, [this](bool on) {
        options::SetFollowQuestion(on);
        questionFollow_->SetOn(on);
    });
    new GlobalKeyControl(MakeGlobalKeys(),
                         {[this] { CaptureRememberedRegion(); }, [this] { SelectScreenRegion(); },
                          [this](std::string_view status) { controls_.ShowStatus(status); }},
                         controls_.listMenu, this);

    const auto status = [this](std::string_view text) { controls_.ShowStatus(text); };
    auto* notice = new AnswerNotice(
        &controls_.window, AddOption(controls_.listMenu, texts::kMenuNotifyAnswer, options::NotifyAnswer()),
        status);
    auto* tray =
        new AnswerTray(&controls_.window, controls_.listMenu,
                       AddOption(controls_.listMenu, texts::kMenuTrayIcon, options::TrayIcon()), status);
    connect(this, &AnswerControl::SureAnswerShown, notice, &AnswerNotice::Announce);
    connect(this, &AnswerControl::SureAnswerShown, tray, &AnswerTray::ShowAnswer);

    if (watchAction_->isChecked()) clipboardWatch_->SetOn(true);
    if (followAction->isChecked()) questionFollow_->SetOn(true);
    if (onTopAction_->isChecked()) controls_.window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The long command's reports let timers and the window system's events run, a copy's among them;
// answered there, the question would read the banks, and change the list, half-changed.
void AnswerControl::WhenIdle(std::function<void()> answer) {
    if (!LongWork::Running()) {
        answer();
        return;
    }
    waitingAnswer_ = std::move(answer);
    questionWait_->start();
}

void AnswerControl::SelectScreenRegion() {
    screenAnswer_->ChooseRegion();
}

void AnswerControl::CaptureRememberedRegion() {
    screenAnswer_->CaptureRegion();
}

// A million lines take about a second to index at the first answer after a change of the banks;
// the choice runs aside, and input waits meanwhile, so no edit of the banks races with it. The
// previous answer goes first: it does not answer this question.
void AnswerControl::AnswerQuestion(const GbkText& shown, const ReadCertainty& certainty) {
    ShowNoAnswer(texts::kProcessing);
    ChosenAnswer answer;
    {
        LongWork work(controls_.statusLabel);
        answer = work.Aside([&] {
            return ChooseAnswer(controls_.store.mainBank, controls_.store.checkBank, shown, kBestMatchCount,
                                certainty);
        });
    }
    ShowChosenAnswer(answer);
}

void AnswerControl::SetClipboardWatch(bool on) {
    clipboardWatch_->SetOn(on);
    watchAction_->setChecked(on);
    options::SetClipboardWatch(on);
}

// Changing a window flag hides a shown window; it is shown again at once.
void AnswerControl::SetStayOnTop(bool on) {
    onTopAction_->setChecked(on);
    options::SetStayOnTop(on);
    QWidget& window = controls_.window;
    if (on == window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) window.show();
}

} // namespace zhidu
