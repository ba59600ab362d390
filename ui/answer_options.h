// The options of answering from the screen, and the bank to start with, kept with QSettings under
// the program's name (~/.config/zhidu/zhidu.conf). All are off, and no region is remembered, at
// first start.
#pragma once

#include <QKeySequence>
#include <QRect>

#include <optional>

namespace zhidu::options {

// The screen region F2 chose, in the screen's device pixels.
std::optional<QRect> RememberedRegion();
void RememberRegion(const QRect& region);

bool ClipboardWatch();
void SetClipboardWatch(bool on);

bool StayOnTop();
void SetStayOnTop(bool on);

// The keys that read the region again and choose it from any window, while GlobalKeys is on;
// Ctrl+Shift+F3 and Ctrl+Shift+F2 until the user chooses others (Ctrl+Alt+F3 and F2 switch to a
// text console under X). An empty key is none.
bool GlobalKeys();
void SetGlobalKeys(bool on);

QKeySequence ReadAgainKey();
void SetReadAgainKey(const QKeySequence& key);

QKeySequence ChooseRegionKey();
void SetChooseRegionKey(const QKeySequence& key);

// The keys' names for a report ("Ctrl+Shift+F3"): the text as the settings hold it when Qt cannot
// read it as a key, so that such a key is still named.
QString ReadAgainKeyName();
QString ChooseRegionKeyName();

bool FollowQuestion();
void SetFollowQuestion(bool on);

bool NotifyAnswer();
void SetNotifyAnswer(bool on);

bool TrayIcon();
void SetTrayIcon(bool on);

// Whether the program starts with the bank its last run saved (修改过的题库.txt) as the working bank
// rather than the built-in one.
bool LoadLastBank();
void SetLoadLastBank(bool on);

} // namespace zhidu::options
