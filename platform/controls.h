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
// Position 1 (or below) puts the control on top of its siblings, 2 at the bottom; other
// positions only change a window's stay-on-top state.
void BringToTop(QWidget* control, int position = 1);
void FocusControl(QWidget* control);
// Scheme 1: a flat look with blue frames for every control of the application.
void SetThemedLook(int scheme);

// Lets the window paint and handle non-input events while a long command works; runs at most
// every few tens of milliseconds. User input arriving meanwhile waits until the command ends, so
// no command ever runs inside another.
void ProcessEvents();

} // namespace zhidu
