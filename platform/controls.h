// Window services over Qt widgets: clipboard, popup menu, z-order, focus, look, event pumping.
#pragma once

#include "text/gbk_text.h"

#include <cstddef>

class QMenu;
class QWidget;

namespace zhidu {

// The clipboard's text up to its first NUL; characters that GBK cannot hold are left out and
// counted in `leftOut`.
GbkText ClipboardText(std::size_t& leftOut);

// Shows `menu` 3 pixels right of and below the mouse pointer and runs the chosen action.
void PopupMenu(QWidget* window, QMenu* menu);
// Top and Bottom move the control among its siblings; Topmost and NotTopmost only change a
// window's stay-on-top state.
enum class ZOrder { Top, Bottom, Topmost, NotTopmost };
void BringToTop(QWidget* control, ZOrder position = ZOrder::Top);
void FocusControl(QWidget* control);
// A flat look with frames of one colour for every control of the application, or the controls'
// own look.
enum class ThemedLook { Off, Blue, Olive, Silver };
void SetThemedLook(ThemedLook look);

// Lets the window paint and handle non-input events while a long command works; runs at most
// every few tens of milliseconds. User input arriving meanwhile waits until the command ends, so
// no command ever runs inside another.
void ProcessEvents();

} // namespace zhidu
