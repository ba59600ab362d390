// Keys that read the remembered region again and choose a new one from any window: grabbed from
// the desktop while the option is on, changed in the key-choice dialog, both remembered in the
// settings. A key another program holds is reported in the status label; the other key still works.
#pragma once

#include "platform/global_keys.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string_view>

class QAction;
class QMenu;

namespace zhidu {

class GlobalKeyControl : public QObject {
    Q_OBJECT

  public:
    struct Actions {
        std::function<void()> readAgain;
        std::function<void()> chooseRegion;
        std::function<void(std::string_view)> status; // a short text for the status label
    };

    // Adds the option and the key-choice entry to `menu` and grabs the keys if the option was left
    // on. Without `keys` (no backend for this window system) the option cannot be switched on.
    GlobalKeyControl(std::unique_ptr<GlobalKeys> keys, Actions actions, QMenu* menu, QObject* parent);
    ~GlobalKeyControl() override;

    void SetOn(bool on);
    // The key-choice dialog; its keys, once confirmed, are remembered and grabbed at once.
    void ChooseKeys();

  private:
    void GrabKeys();
    void Report(const QString& keyName, GlobalKeys::Result result);
    // Runs `action` for a pressed key unless a modal dialog is waiting for the user.
    void Press(const std::function<void()>& action) const;

    std::unique_ptr<GlobalKeys> keys_;
    Actions actions_;
    QAction* option_;
    // The keys of the last grab that another program holds, and those that cannot be grabbed.
    QStringList taken_;
    QStringList unusable_;
    // Reports of an earlier grab that arrive late are not shown.
    int grabRound_ = 0;
};

} // namespace zhidu
