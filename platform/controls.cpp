#include "platform/controls.h"

#include "platform/gbk_codec.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace zhidu {
namespace {

// How often a long command lets the window paint; often enough to look alive, rare enough that
// a call per item costs no more than a clock read.
constexpr qint64 kPumpIntervalMs = 30;

struct Scheme {
    QColor window;    // the frames of the controls are drawn in a darker shade of it
    QColor highlight; // focus frames, selections, default buttons
};

Scheme SchemeOf(ThemedLook look) {
    switch (look) {
    case ThemedLook::Blue:
        return {QColor(0xE6, 0xEE, 0xF8), QColor(0x2F, 0x6F, 0xC0)};
    case ThemedLook::Olive:
        return {QColor(0xEE, 0xEE, 0xDC), QColor(0x80, 0x80, 0x30)};
    default:
        return {QColor(0xEC, 0xEC, 0xEE), QColor(0x90, 0x90, 0x98)};
    }
}

// The look the controls had before the themed look was first switched on.
struct OwnLook {
    QString style;
    QPalette palette;
};

const OwnLook& SavedOwnLook(QApplication* app) {
    static const OwnLook look{app->style()->name(), app->palette()};
    return look;
}

} // namespace

GbkText ClipboardText(std::size_t& leftOut) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
    QString text = QGuiApplication::clipboard()->text();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return QStringToGbkLeavingOut(text, leftOut);
}

void PopupMenu(QWidget* /*window*/, QMenu* menu) {
    // exec() raises the chosen action's triggered signal, as a choice from a menu bar would.
    if (menu != nullptr) menu->exec(QCursor::pos() + QPoint(3, 3));
}

void BringToTop(QWidget* control, ZOrder position) {
    if (control == nullptr) return;
    if (position == ZOrder::Top) {
        control->raise();
    } else if (position == ZOrder::Bottom) {
        control->lower();
    } else if (control->isWindow()) {
        const bool visible = control->isVisible();
        control->setWindowFlag(Qt::WindowStaysOnTopHint, position == ZOrder::Topmost);
        if (visible) control->show(); // changing a window's flags hides it
    }
}

void FocusControl(QWidget* control) {
    if (control == nullptr) return;
    if (control->isWindow()) control->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

void SetThemedLook(ThemedLook look) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) return;
    const OwnLook& own = SavedOwnLook(app);
    if (look == ThemedLook::Off) {
        QApplication::setStyle(QStyleFactory::create(own.style));
        QApplication::setPalette(own.palette);
        return;
    }
    // Fusion draws flat controls whose frames are a darker shade of the window colour; a tinted
    // window colour and highlight give the blue (olive, silver) frames.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QPalette palette = fusion->standardPalette();
    const Scheme colours = SchemeOf(look);
    palette.setColor(QPalette::Window, colours.window);
    palette.setColor(QPalette::Button, colours.window.lighter(104));
    palette.setColor(QPalette::Highlight, colours.highlight);
    QApplication::setStyle(fusion);
    QApplication::setPalette(palette);
}

void ProcessEvents() {
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < kPumpIntervalMs) return;
    if (QCoreApplication::instance() == nullptr) return;
    // Painting, timers and the window's own events run; keys and mouse clicks stay queued until
    // the running command returns to the main loop, so no command starts inside another.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceLast.start();
}

} // namespace zhidu
