#include "ui/own_windows.h"

#include <QApplication>
#include <QToolTip>

namespace zhidu {

namespace {

// A window the user sees: not minimised, and not a tooltip or a menu, which close by themselves.
bool OnScreen(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && !window->isMinimized() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

HiddenWindows::HiddenWindows(std::optional<QRect> area) : active_(QApplication::activeWindow()) {
    QToolTip::hideText();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!OnScreen(window) || (area && !window->frameGeometry().intersects(*area))) continue;
        windows_.emplace_back(window);
        window->hide();
    }
}

HiddenWindows::~HiddenWindows() {
    for (const QPointer<QWidget>& window : windows_)
        if (window) window->show();
    if (active_ && !Empty()) active_->activateWindow();
}

} // namespace zhidu
