/*
 * Reads and writes the answering options and the start bank through QSettings under the
 * organisation and application name "zhidu", with each value written as soon as its setter is
 * called. Every on/off getter falls back to off when nothing is stored. The two global keys fall
 * back to their initial sequences. The region falls back to none when the stored rectangle is
 * missing, invalid or empty. Keys are stored as portable text, and their names come back as that
 * text.
 */
#include "ui/answer_options.h"

#include <QSettings>

namespace zhidu::options {

namespace {

const QString kRegionKey = QStringLiteral("screen/region");
const QString kClipboardWatchKey = QStringLiteral("clipboard/watch");
const QString kStayOnTopKey = QStringLiteral("window/stayOnTop");
const QString kGlobalKeysKey = QStringLiteral("globalKeys/on");
const QString kReadAgainKeyKey = QStringLiteral("globalKeys/readAgain");
const QString kChooseRegionKeyKey = QStringLiteral("globalKeys/chooseRegion");
const QString kFollowQuestionKey = QStringLiteral("screen/follow");
const QString kNotifyAnswerKey = QStringLiteral("answer/notify");
const QString kTrayIconKey = QStringLiteral("window/trayIcon");
const QString kLoadLastBankKey = QStringLiteral("bank/loadLastSaved");

// A new QSettings for each call, so no settings object is kept between calls and a getter reads
// what a setter wrote.
QSettings Settings() {
    return QSettings(QStringLiteral("zhidu"), QStringLiteral("zhidu"));
}

// Keys are kept in their portable form ("Ctrl+Alt+F3"), the same in every language.
QKeySequence Key(const QString& name, const QKeySequence& initial) {
    // A missing value gives the initial key. A stored empty string is still a valid value: it
    // parses to an empty sequence, which the header treats as no key.
    const QVariant stored = Settings().value(name);
    if (!stored.isValid()) return initial;
    return QKeySequence::fromString(stored.toString(), QKeySequence::PortableText);
}

const QKeySequence kReadAgainInitial(Qt::CTRL | Qt::SHIFT | Qt::Key_F3);
const QKeySequence kChooseRegionInitial(Qt::CTRL | Qt::SHIFT | Qt::Key_F2);

// Key gives an empty sequence for stored text Qt cannot parse, and its portable text is then
// empty. In that case the raw stored text is returned, so the report still names it. With nothing
// stored, the result is the initial key's text, e.g. "Ctrl+Shift+F3".
QString KeyName(const QString& name, const QKeySequence& initial) {
    const QString portable = Key(name, initial).toString(QKeySequence::PortableText);
    return portable.isEmpty() ? Settings().value(name).toString() : portable;
}

void SetKey(const QString& name, const QKeySequence& key) {
    Settings().setValue(name, key.toString(QKeySequence::PortableText));
}

} // namespace

std::optional<QRect> RememberedRegion() {
    // A missing value converts to a null QRect, which is invalid, so it yields nullopt as a
    // zero-sized rectangle does.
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

bool GlobalKeys() {
    return Settings().value(kGlobalKeysKey, false).toBool();
}

void SetGlobalKeys(bool on) {
    Settings().setValue(kGlobalKeysKey, on);
}

QKeySequence ReadAgainKey() {
    return Key(kReadAgainKeyKey, kReadAgainInitial);
}

QString ReadAgainKeyName() {
    return KeyName(kReadAgainKeyKey, kReadAgainInitial);
}

void SetReadAgainKey(const QKeySequence& key) {
    SetKey(kReadAgainKeyKey, key);
}

QKeySequence ChooseRegionKey() {
    return Key(kChooseRegionKeyKey, kChooseRegionInitial);
}

QString ChooseRegionKeyName() {
    return KeyName(kChooseRegionKeyKey, kChooseRegionInitial);
}

void SetChooseRegionKey(const QKeySequence& key) {
    SetKey(kChooseRegionKeyKey, key);
}

bool FollowQuestion() {
    return Settings().value(kFollowQuestionKey, false).toBool();
}

void SetFollowQuestion(bool on) {
    Settings().setValue(kFollowQuestionKey, on);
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

bool LoadLastBank() {
    return Settings().value(kLoadLastBankKey, false).toBool();
}

void SetLoadLastBank(bool on) {
    Settings().setValue(kLoadLastBankKey, on);
}

} // namespace zhidu::options
