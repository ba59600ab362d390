/*
 * Keeps a system tray icon that is made only when first switched on and is afterwards shown or
 * hidden. Its tooltip holds the last sure answer, kept in tip_ even while no icon exists. Its
 * context menu is rebuilt from the checkable entries of the list's popup menu whenever that menu
 * gains or loses an action. A click on the icon, like the menu's first entry, brings the window
 * back.
 */
#include "ui/answer_tray.h"

#include "platform/gbk_codec.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/program_icon.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace zhidu {

AnswerTray::AnswerTray(QWidget* window, QMenu* modes, QAction* option,
                       std::function<void(std::string_view)> status)
    : QObject(window), window_(window), modes_(modes), status_(std::move(status)),
      menu_(std::make_unique<QMenu>()), tip_(GbkToQString(texts::kNotificationAppName)) {
    // Built before SetOn, so an icon made at construction gets a filled menu.
    BuildMenu();
    modes_->installEventFilter(this);
    connect(option, &QAction::toggled, this, &AnswerTray::SetOn);
    // An option already checked from the settings emits no toggle here, so the icon is made
    // directly.
    if (option->isChecked()) SetOn(true);
}

AnswerTray::~AnswerTray() = default;

void AnswerTray::ShowAnswer(const GbkText& caption, const GbkText& question) {
    // Stored even without an icon, so an icon made later starts with the last answer.
    tip_ = GbkToQString(JoinTexts({caption, "\n", question}));
    if (icon_ != nullptr) icon_->setToolTip(tip_);
}

// Entries added to the popup menu later (by other modes) are taken over once they are in place.
bool AnswerTray::eventFilter(QObject* watched, QEvent* event) {
    // The rebuild is queued, not run inside the event, so it reads the popup menu's actions once
    // the change is complete.
    if (watched == modes_ && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        QTimer::singleShot(0, this, &AnswerTray::BuildMenu);
    return QObject::eventFilter(watched, event);
}

void AnswerTray::BuildMenu() {
    menu_->clear();
    connect(menu_->addAction(GbkToQString(texts::kTrayShowWindow)), &QAction::triggered, this,
            &AnswerTray::ShowWindow);
    menu_->addSeparator();
    // The very QAction objects are added, so checking one here checks it in the popup menu too.
    for (QAction* action : modes_->actions())
        if (action->isCheckable()) menu_->addAction(action);
}

// The icon is made when first switched on: made, it may look for the desktop's tray on the bus.
void AnswerTray::SetOn(bool on) {
    options::SetTrayIcon(on);
    if (on && icon_ == nullptr) MakeIcon();
    // Switching off only hides the icon; it stays made for the next switch on.
    if (icon_ != nullptr) icon_->setVisible(on);
    if (on && !QSystemTrayIcon::isSystemTrayAvailable()) status_(texts::kNoSystemTray);
}

void AnswerTray::MakeIcon() {
    icon_ = new QSystemTrayIcon(ProgramIcon(), this);
    icon_->setToolTip(tip_);
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) ShowWindow();
    });
}

void AnswerTray::ShowWindow() {
    // showNormal restores a minimized or hidden window; raise and activate put it in front with
    // the focus.
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

} // namespace zhidu
