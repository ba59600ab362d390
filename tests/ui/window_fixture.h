// Test helper: the one QApplication of a window test program (offscreen, fonts and Qt's Chinese
// translations installed as the program installs them, web engine prepared and kept off the
// network), and a fixture with a fresh main window over a fresh bank store, scripted dialogs, and
// the current directory restored afterwards.
#pragma once

#include "bank/bank_store.h"
#include "platform/gbk_codec.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/browser_box.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace zhidu::test {

inline QApplication& App() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Pages the tests load are local files; everything else goes to a closed local port.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:9");
        BrowserBox::PrepareEngine();
        static int argc = 1;
        static char name[] = "zhidu_ui_test";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        InstallFonts();
        InstallQtTranslations();
        return created;
    }();
    return *app;
}

// A Qt string from UTF-8 test text.
inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

class WindowTest : public ::testing::Test {
protected:
    WindowTest() : folderBefore_(std::filesystem::current_path()) {
        App();
        window_ = std::make_unique<MainWindow>(store_);
    }
    ~WindowTest() override {
        window_.reset();
        std::filesystem::current_path(folderBefore_);
    }

    template <class Control>
    Control* Find(const char* name) const {
        auto* control = window_->findChild<Control*>(Q(name));
        if (control == nullptr) ADD_FAILURE() << "no control " << name;
        return control;
    }

    // True when `a` is drawn over `b` (a later sibling is higher in the stacking order).
    static bool InFrontOf(const QWidget* a, const QWidget* b) {
        const QObjectList& siblings = a->parentWidget()->children();
        return siblings.indexOf(a) > siblings.indexOf(b);
    }

    ScriptedDialogs dialogs_;
    BankStore store_;
    std::unique_ptr<MainWindow> window_;

private:
    std::filesystem::path folderBefore_;
};

} // namespace zhidu::test
