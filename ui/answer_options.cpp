#include "ui/answer_options.h"

#include <QSettings>

namespace zhidu::options {

namespace {

const QString kRegionKey = QStringLiteral("screen/region");
const QString kClipboardWatchKey = QStringLiteral("clipboard/watch");
const QString kStayOnTopKey = QStringLiteral("window/stayOnTop");
const QString kNotifyAnswerKey = QStringLiteral("answer/notify");
const QString kTrayIconKey = QStringLiteral("window/trayIcon");

QSettings Settings() {
    return QSettings(QStringLiteral("zhidu"), QStringLiteral("zhidu"));
}

} // namespace

std::optional<QRect> RememberedRegion() {
    const QRect region = Settings().value(kRegionKey).toRect();
    if (!region.isValid() || region.isEmpty()) return std::nullopt;
    return region;
}

void RememberRegion(const QRect& region) {
    Settings().setValue(kRegionKey, region);
}

bool ClipboardWatch() {
    return Settings().value(kClipboardWatchKey, false).toBool();
}

void SetClipboardWatch(bool on) {
    Settings().setValue(kClipboardWatchKey, on);
}

bool StayOnTop() {
    return Settings().value(kStayOnTopKey, false).toBool();
}

void SetStayOnTop(bool on) {
    Settings().setValue(kStayOnTopKey, on);
}

bool NotifyAnswer() {
    return Settings().value(kNotifyAnswerKey, false).toBool();
}

void SetNotifyAnswer(bool on) {
    Settings().setValue(kNotifyAnswerKey, on);
}

bool TrayIcon() {
    return Settings().value(kTrayIconKey, false).toBool();
}

void SetTrayIcon(bool on) {
    Settings().setValue(kTrayIconKey, on);
}

} // namespace zhidu::options
