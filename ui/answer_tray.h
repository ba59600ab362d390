// The option 托盘图标: an icon in the system tray whose tooltip holds the last sure answer and
// whose menu shows the window and switches the answer modes. The menu holds the very entries of
// the list's popup menu that can be switched on and off, so that the two never disagree, and an
// entry added there later appears here by itself.
#pragma once

#include "text/gbk_text.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace zhidu {

class AnswerTray : public QObject {
    Q_OBJECT

  public:
    // `modes` is the list's popup menu; `option` its entry for the tray icon itself.
    AnswerTray(QWidget* window, QMenu* modes, QAction* option, std::function<void(std::string_view)> status);
    ~AnswerTray() override;

    // A sure answer: `caption` as the window's caption shows it, and the question it answers.
    void ShowAnswer(const GbkText& caption, const GbkText& question);

    // The icon, once the option has been switched on.
    QSystemTrayIcon* Icon() const { return icon_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetOn(bool on);
    void MakeIcon();
    void BuildMenu();
    void ShowWindow();

    QWidget* window_;
    QMenu* modes_;
    std::function<void(std::string_view)> status_;
    std::unique_ptr<QMenu> menu_;
    QString tip_; // the last answer, or the program's name before the first
    QSystemTrayIcon* icon_ = nullptr;
};

} // namespace zhidu
