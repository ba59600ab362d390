// The options of answering from the screen, kept with QSettings under the program's name
// (~/.config/zhidu/zhidu.conf). All are off, and no region is remembered, at first start.
#pragma once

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

bool NotifyAnswer();
void SetNotifyAnswer(bool on);

bool TrayIcon();
void SetTrayIcon(bool on);

} // namespace zhidu::options
