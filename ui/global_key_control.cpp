#include "ui/global_key_control.h"

#include "platform/dialogs.h"
#include "platform/gbk_codec.h"
#include "platform/screen_capture.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <utility>
#include <vector>

namespace zhidu {

namespace {

enum KeyId { kReadAgainId, kChooseRegionId };

QString NameOf(const QKeySequence& key) {
    return key.toString(QKeySequence::PortableText);
}

// Both actions on one key would leave one of them without it: the backends grab a sequence's first
// combination. A key Qt cannot read is no key here; the backend reports it.
bool OneKeyForBoth(const QKeySequence& readAgain, const QKeySequence& chooseRegion) {
    return !readAgain.isEmpty() && !chooseRegion.isEmpty() && readAgain[0].key() != Qt::Key_unknown &&
           readAgain[0] == chooseRegion[0];
}

GbkText KeyReport(const QStringList& names, std::string_view suffix) {
    return GbkText(texts::kKeyTakenPrefix) +
           QStringToGbk(names.join(GbkToQString(texts::kKeyNameSeparator))) + GbkText(suffix);
}

} // namespace

GlobalKeyControl::GlobalKeyControl(std::unique_ptr<GlobalKeys> keys, Actions actions, QMenu* menu,
                                   QObject* parent)
    : QObject(parent), keys_(std::move(keys)), actions_(std::move(actions)) {
    option_ = menu->addAction(GbkToQString(texts::kMenuGlobalKeys));
    option_->setCheckable(true);
    connect(option_, &QAction::triggered, this, &GlobalKeyControl::SetOn);
    connect(menu->addAction(GbkToQString(texts::kMenuGlobalKeyChoice)), &QAction::triggered, this,
            &GlobalKeyControl::ChooseKeys);
    if (options::GlobalKeys()) SetOn(true);
}

GlobalKeyControl::~GlobalKeyControl() {
    if (keys_) keys_->ReleaseAll();
}

// Where no backend exists the option stays off, and its setting as it was for the next session.
void GlobalKeyControl::SetOn(bool on) {
    option_->setChecked(on && keys_);
    if (on && !keys_) {
        actions_.status(texts::kGlobalKeysNeedX11);
        return;
    }
    options::SetGlobalKeys(on);
    if (on) {
        GrabKeys();
    } else if (keys_) {
        ++grabRound_;
        keys_->ReleaseAll();
    }
}

void GlobalKeyControl::ChooseKeys() {
    std::vector<KeyField> fields{
        {GbkText(texts::kGlobalKeyReadAgain), NameOf(options::ReadAgainKey()).toStdString()},
        {GbkText(texts::kGlobalKeyChooseRegion), NameOf(options::ChooseRegionKey()).toStdString()}};
    if (!Dialogs::Current().ShowKeyChoice(GbkText(texts::kGlobalKeyChoiceTitle), fields)) return;
    const auto keyOf = [](const KeyField& field) {
        return QKeySequence::fromString(QString::fromStdString(field.key), QKeySequence::PortableText);
    };
    const QKeySequence readAgain = keyOf(fields[kReadAgainId]);
    const QKeySequence chooseRegion = keyOf(fields[kChooseRegionId]);
    // One key cannot start both actions: the keys stay as they were.
    if (OneKeyForBoth(readAgain, chooseRegion)) {
        actions_.status(texts::kGlobalKeysSame);
        return;
    }
    options::SetReadAgainKey(readAgain);
    options::SetChooseRegionKey(chooseRegion);
    SetOn(true);
}

// The settings may hold one key for both actions (written by hand, or by a version that did not
// check): neither is taken then, as the dialog would not have taken them.
void GlobalKeyControl::GrabKeys() {
    const int round = ++grabRound_;
    taken_.clear();
    unusable_.clear();
    keys_->ReleaseAll();
    const struct {
        QKeySequence key;
        QString name;
        std::function<void()> action;
    } wanted[] = {{options::ReadAgainKey(), options::ReadAgainKeyName(), actions_.readAgain},
                  {options::ChooseRegionKey(), options::ChooseRegionKeyName(), actions_.chooseRegion}};
    if (OneKeyForBoth(wanted[kReadAgainId].key, wanted[kChooseRegionId].key)) {
        actions_.status(texts::kGlobalKeysSame);
        return;
    }
    for (int id : {kReadAgainId, kChooseRegionId}) {
        const auto& [key, name, action] = wanted[id];
        if (key.isEmpty()) continue;
        QPointer<GlobalKeyControl> self(this);
        keys_->Grab(
            id, key, [this, action = action] { Press(action); },
            [self, round, name = name](GlobalKeys::Result result) {
                if (self && round == self->grabRound_) self->Report(name, result);
            });
    }
}

// Under Wayland a key is unsupported when the desktop offers no global shortcuts at all: the keys
// then act only in the window.
void GlobalKeyControl::Report(const QString& keyName, GlobalKeys::Result result) {
    if (result == GlobalKeys::Result::Grabbed) return;
    if (result == GlobalKeys::Result::Unsupported && WaylandSession()) {
        actions_.status(texts::kGlobalKeyFocusOnly);
        return;
    }
    (result == GlobalKeys::Result::Taken ? taken_ : unusable_).append(keyName);
    GbkText text;
    if (!taken_.isEmpty()) text = KeyReport(taken_, texts::kKeyTakenSuffix);
    if (!unusable_.isEmpty()) {
        if (!text.empty()) text += ' ';
        text += KeyReport(unusable_, texts::kKeyUnusableSuffix);
    }
    actions_.status(text);
}

// A key the window itself would not take while a dialog waits is not taken from elsewhere either.
void GlobalKeyControl::Press(const std::function<void()>& action) const {
    if (QApplication::activeModalWidget() != nullptr) return;
    action();
}

} // namespace zhidu
