#include "ui/answer_notice.h"

#include "platform/desktop_notifications.h"
#include "platform/gbk_codec.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"

#include <QAction>
#include <QWidget>

namespace zhidu {

namespace {

// The installed icon and desktop entry are named by the program's id.
const QString kDesktopId = QStringLiteral("io.github.zhidu.Zhidu");

} // namespace

AnswerNotice::AnswerNotice(QWidget* window, QAction* option, std::function<void(std::string_view)> status)
    : QObject(window), window_(window), option_(option), status_(std::move(status)) {
    connect(option_, &QAction::toggled, this, &AnswerNotice::SetOn);
}

void AnswerNotice::UseBus(const QDBusConnection& bus) {
    delete notifications_;
    notifications_ =
        new DesktopNotifications(bus, GbkToQString(texts::kNotificationAppName), kDesktopId, this);
}

void AnswerNotice::Announce(const GbkText& caption, const GbkText& question) {
    if (!option_->isChecked() || !OutOfSight()) return;
    // The session bus is reached only once there is something to tell.
    if (notifications_ == nullptr) UseBus(QDBusConnection::sessionBus());
    notifications_->Show(GbkToQString(caption), GbkToQString(question), [this] {
        if (std::exchange(missingSaid_, true)) return;
        status_(texts::kNoNotificationServer);
    });
}

bool AnswerNotice::OutOfSight() const {
    if (!window_->isVisible() || window_->isMinimized()) return true;
    return !window_->isActiveWindow() && !window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Turned on again, a server still missing is said again.
void AnswerNotice::SetOn(bool on) {
    options::SetNotifyAnswer(on);
    if (on) missingSaid_ = false;
}

} // namespace zhidu
