// The option 通知答案: a sure answer, from the screen or the clipboard, goes to the desktop's
// notification server while the window is out of sight, so that the user reads it where they
// look. Out of sight: hidden, minimized, or not the active window, unless it stays on top (then
// it is seen beside the window the user works in). Unsure answers are never announced.
#pragma once

#include "text/gbk_text.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <string_view>

class QAction;
class QWidget;

namespace zhidu {

class DesktopNotifications;

class AnswerNotice : public QObject {
    Q_OBJECT

  public:
    // `option` is the menu's checkable entry, kept in step with the setting; `status` shows a text
    // in the window's status label.
    AnswerNotice(QWidget* window, QAction* option, std::function<void(std::string_view)> status);

    // The notification server's bus; the session bus (from the first notice on) unless a test
    // supplies its own.
    void UseBus(const QDBusConnection& bus);

    // A sure answer: `caption` as the window's caption shows it, and the question it answers.
    void Announce(const GbkText& caption, const GbkText& question);

  private:
    bool OutOfSight() const;
    void SetOn(bool on);

    QWidget* window_;
    QAction* option_;
    std::function<void(std::string_view)> status_;
    DesktopNotifications* notifications_ = nullptr;
    // A missing server is said once, not at every answer.
    bool missingSaid_ = false;
};

} // namespace zhidu
