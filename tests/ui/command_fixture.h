// Test helper: a shown main window whose record files go to a fresh temporary run directory, with
// the clicks, presses and menu choices the editing commands start from.
#pragma once

#include "tests/support/temp_dir.h"
#include "tests/support/window_fixture.h"
#include "ui/hit_list.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QTest>

#include <optional>

namespace zhidu::test {

class CommandTest : public WindowTest {
  protected:
    CommandTest() {
        store_.runDirectory = RunDirectory();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // The run directory as the window names it: GBK, with a trailing separator.
    GbkText RunDirectory() const { return Gbk(folder_.Path().string()) + "/"; }
    // The bytes of a file in the run directory (its GBK name is UTF-8 on disk); nullopt when missing.
    std::optional<std::string> RunFile(std::string_view gbkName) const {
        const std::filesystem::path path = folder_.Path() / Utf8(gbkName);
        if (!std::filesystem::exists(path)) return std::nullopt;
        return TempDir::Read(path);
    }
    // Writes a file into the run directory and returns its path as the open dialog gives it.
    GbkText WriteFile(const std::string& utf8Name, std::string_view bytes) const {
        return Gbk(folder_.Write(utf8Name, bytes).string());
    }

    // Replaces the main bank and lists it, as an empty search does.
    void UseBank(const TextList& lines) {
        store_.mainBank.Assign(lines);
        Search("");
    }
    int RowOf(const GbkText& text) const {
        const TextList rows = Rows();
        const auto found = std::find(rows.begin(), rows.end(), text);
        EXPECT_NE(found, rows.end()) << Utf8(text);
        return static_cast<int>(found - rows.begin());
    }
    QPoint RowCentre(int row) const { return List()->visualRect(List()->model()->index(row, 0)).center(); }
    void ClickRow(int row) { QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(row)); }
    void DoubleClickRow(int row) { DoubleClick(List()->viewport(), RowCentre(row)); }
    // What the user's double-click delivers: a press and a release, then the double-click and a
    // release (QTest's double-click alone sends only the double-click event to a widget).
    static void DoubleClick(QWidget* widget, QPoint pos = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    }

    // A right press on the list, then the menu item `utf8Item` chosen with the keyboard.
    void ChooseFromMenu(const char* utf8Item) {
        auto* menu = Find<QMenu>("列表框菜单");
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == Q(utf8Item)) chosen = action;
        ASSERT_NE(chosen, nullptr) << utf8Item;
        QObject::connect(
            menu, &QMenu::aboutToShow, menu,
            [menu, chosen] {
                QMetaObject::invokeMethod(
                    menu,
                    [menu, chosen] {
                        menu->setActiveAction(chosen);
                        QTest::keyClick(menu, Qt::Key_Return);
                    },
                    Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
        QTest::mousePress(List()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    }

    void Click(const char* buttonName) { Find<QAbstractButton>(buttonName)->click(); }
    // The six editing controls start disabled; the advanced switch enables them.
    void EnableEditing() { Click("高级按钮"); }

    // `status` is `utf8Prefix` directly followed by a number from 100 to 999.
    static ::testing::AssertionResult Numbered(const QString& status, const char* utf8Prefix) {
        const QString prefix = Q(utf8Prefix);
        bool isNumber = false;
        const int n = status.mid(prefix.size()).toInt(&isNumber);
        if (status.startsWith(prefix) && isNumber && n >= 100 && n <= 999 &&
            status.size() == prefix.size() + 3)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << status.toStdString() << " is not " << utf8Prefix << " + 100..999";
    }

    TempDir folder_;
};

} // namespace zhidu::test
