// Notices through the desktop's notification server (org.freedesktop.Notifications on the session
// bus). Each notice replaces the one shown before, so that answers do not pile up.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

namespace zhidu {

class DesktopNotifications : public QObject {
    Q_OBJECT

  public:
    // `appName` and `icon` (an icon theme name) as the server shows them with every notice.
    DesktopNotifications(const QDBusConnection& bus, QString appName, QString icon,
                         QObject* parent = nullptr);

    // Shows `summary` over `body` for a few seconds; `failed` runs, later, when no server took it.
    // While the server has not yet numbered the notice before, the newest one waits for it, so
    // that it replaces that notice rather than showing beside it.
    void Show(const QString& summary, const QString& body, std::function<void()> failed);

  private:
    struct Notice {
        QString summary;
        QString body;
        std::function<void()> failed;
    };
    void Send(Notice notice);

    QDBusConnection bus_;
    QString appName_;
    QString icon_;
    uint shownId_ = 0; // the server's number of the notice shown last
    bool sending_ = false;
    std::optional<Notice> waiting_;
};

} // namespace zhidu
