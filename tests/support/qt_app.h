// Test helper: the one QApplication of a widget test program, on the offscreen platform, created
// on first use and left alive until the process ends; readable QStrings in failure messages; and
// the answer to a modal dialog or popup menu shown by the code under test.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

// Readable QStrings in GoogleTest failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zhidu::test {

// What a test program does around creating its QApplication: `before` runs first (environment,
// engine settings that must precede the application), `after` once it exists (fonts, translations).
struct AppSetup {
    void (*before)() = nullptr;
    void (*after)() = nullptr;
};

// The application, created by the first call with that call's setup; later calls return it as it
// is, so a test program calls it through one function of its own when it needs a setup.
inline QApplication& App(AppSetup setup = {}) {
    static QApplication* app = [&setup] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (setup.before != nullptr) setup.before();
        static int argc = 1;
        static char name[] = "zhidu_test";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        if (setup.after != nullptr) setup.after();
        return created;
    }();
    return *app;
}

// A Qt string from UTF-8 test text.
inline QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Runs `act` on the next modal dialog (or popup menu) as soon as it is shown.
inline void WhenShown(std::function<void(QWidget*)> act, bool popup = false) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, popup] {
        QWidget* w = popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (w == nullptr || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

} // namespace zhidu::test
