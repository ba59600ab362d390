/*
 * Finds and hides the program's own visible top-level windows around a screen grab. DesktopArea
 * turns a grab region from device pixels into logical desktop pixels, and OwnWindowOver tests
 * whether any counted window overlaps such an area. HiddenWindows hides the overlapping windows
 * when it is made and shows them again when it is destroyed.
 */
#include "ui/own_windows.h"

#include <QApplication>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace zhidu {

namespace {

// A window the user sees: not minimised, and not a tooltip or a menu, which close by themselves.
bool OnScreen(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && !window->isMinimized() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

QRect DesktopArea(QRect region) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return region;
    const double ratio = screen->devicePixelRatio();
    const QRectF logical(region.x() / ratio, region.y() / ratio, region.width() / ratio,
                         region.height() / ratio);
    // Each value is divided by the ratio, then offset by the screen's top-left corner; with ratio
    // 2, region (100,40,200,100) becomes (50,20,100,50) plus that corner, and toAlignedRect rounds
    // outward to whole pixels.
    return logical.toAlignedRect().translated(screen->geometry().topLeft());
}

bool OwnWindowOver(QRect area) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
        return OnScreen(window) && window->frameGeometry().intersects(area);
    });
}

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
