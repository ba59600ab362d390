// Test helper: the application of a window test program, and a fixture with a fresh main window
// over a fresh bank store, scripted dialogs, the current directory restored afterwards, and the
// search box, the hit list and the two labels at hand.
#pragma once

#include "bank/bank_store.h"
#include "platform/gbk_codec.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_app.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/browser_box.h"
#include "ui/fonts.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace zhidu::test {

// The application of a window test program: the web engine prepared and kept off the network (pages
// the tests load are local files; everything else goes to a closed local port), then the fonts
// and Qt's Chinese translations installed as the program installs them.
inline QApplication& WindowApp() {
    return App({[] {
                    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:9");
                    BrowserBox::PrepareEngine();
                },
                [] {
                    InstallFonts();
                    InstallQtTranslations();
                }});
}

class WindowTest : public ::testing::Test {
  protected:
    WindowTest() : folderBefore_(std::filesystem::current_path()) {
        WindowApp();
        window_ = std::make_unique<MainWindow>(store_);
    }
    ~WindowTest() override {
        window_.reset();
        std::filesystem::current_path(folderBefore_);
    }

    template <class Control> Control* Find(const char* name) const {
        auto* control = window_->findChild<Control*>(Q(name));
        if (control == nullptr) ADD_FAILURE() << "no control " << name;
        return control;
    }

    HitList* List() const { return Find<HitList>("列表框1"); }
    QLineEdit* Box(const char* name = "搜索编辑框") const { return Find<QLineEdit>(name); }
    QString Status() const { return Find<QLabel>("信息透明标签")->text(); }
    QString Count() const { return Find<QLabel>("透明标签1")->text(); }
    // The listed lines in the order the list shows them.
    TextList Rows() const {
        TextList rows;
        for (int i = 0; i < List()->Items().ListBoxCount(); ++i)
            rows.push_back(List()->Items().ListBoxGetText(i));
        return rows;
    }
    // Types `utf8` into the search box and presses Enter.
    void Search(const char* utf8) {
        Box()->setText(Q(utf8));
        QTest::keyClick(Box(), Qt::Key_Return);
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
