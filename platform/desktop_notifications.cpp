/*
 * Sends notices to the desktop's notification server over D-Bus, with at most one call in flight
 * at a time. Show either parks the notice or hands it to Send, which makes an asynchronous Notify
 * call carrying shownId_, the server's number of the notice shown last (0 at first, asking for a
 * new one), so the server replaces that notice. When the reply arrives, its number becomes
 * shownId_ and the waiting notice, if any, is sent. A newer Show made while sending overwrites the
 * waiting notice, so only the latest one goes out.
 */
#include "platform/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace zhidu {

namespace {

// Long enough to read an answer at a glance; the next answer replaces it anyway.
constexpr int kExpiryMs = 8000;

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QString appName, QString icon,
                                           QObject* parent)
    : QObject(parent), bus_(bus), appName_(std::move(appName)), icon_(std::move(icon)) {}

void DesktopNotifications::Show(const QString& summary, const QString& body, std::function<void()> failed) {
    if (!bus_.isConnected()) {
        // Queued behind a zero timer so `failed` runs from the event loop, never inside Show's
        // caller.
        QTimer::singleShot(0, this, std::move(failed));
        return;
    }
    Notice notice{summary, body, std::move(failed)};
    if (sending_) {
        waiting_ = std::move(notice);
        return;
    }
    Send(std::move(notice));
}

// The body is escaped, as servers that know markup would take a question's "<" for a tag.
void DesktopNotifications::Send(Notice notice) {
    sending_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), icon_}};
    call << appName_ << shownId_ << icon_ << notice.summary << notice.body.toHtmlEscaped() << QStringList()
         << hints << kExpiryMs;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, failed = std::move(notice.failed)](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                sending_ = false;
                const QDBusPendingReply<uint> reply = *pending;
                if (reply.isError()) {
                    // An error reply leaves shownId_ unchanged, so the next notice still replaces
                    // the last one shown.
                    failed();
                } else {
                    shownId_ = reply.value();
                }
                // std::exchange empties waiting_ before Send runs, so the same notice cannot be
                // sent twice.
                if (waiting_) Send(*std::exchange(waiting_, std::nullopt));
            });
}

} // namespace zhidu
