// The window services on real (offscreen) widgets.
#include "platform/controls.h"

#include "platform/gbk_codec.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_app.h"

#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zhidu {
namespace {

// Counts only QEvent::User events delivered to it and hands every other event to QObject, so a
// test can tell how many posted events a pump actually handled.
class EventCounter : public QObject {
  public:
    int count = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++count;
        return true;
    }
};

TEST(ProcessEvents, HandlesPendingEventsAtMostEveryFewTensOfMilliseconds) {
    test::App();
    EventCounter counter;
    // Sleeping 60 ms first puts this pump well past the interval since any pump made earlier in
    // the run, so it must handle the posted event.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    ProcessEvents();
    EXPECT_EQ(counter.count, 1);
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    ProcessEvents(); // right after the last pump: returns at once
    EXPECT_EQ(counter.count, 1);
    // The event posted before the skipped pump is still queued; after another 60 ms this pump
    // handles it, so the count goes from 1 to 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ProcessEvents();
    EXPECT_EQ(counter.count, 2);
}

TEST(Widgets, KeepEscapedBytesOfInvalidGbk) {
    test::App();
    // The literal is split so each hex escape ends where meant: written as one piece, \xD6b and
    // \x810 would be read as single, longer escapes.
    const std::string odd = "a\xD6"
                            "b\x81"
                            "0" +
                            test::Gbk("中") + "\xFF";
    QLineEdit edit;
    edit.setText(GbkToQString(odd));
    // The bytes must survive the trip into a Qt widget and back unchanged, for an edit line and a
    // list item alike.
    EXPECT_EQ(QStringToGbk(edit.text()), odd);
    QListWidget list;
    list.addItem(GbkToQString(odd));
    EXPECT_EQ(QStringToGbk(list.item(0)->text()), odd);
}

TEST(Clipboard, TextUpToTheFirstNulInGbkWithoutWhatGbkCannotHold) {
    test::App();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("题目，abc"));
    // Some platforms keep no clipboard text, so the test is skipped there rather than failed.
    if (clipboard->text() != QStringLiteral("题目，abc")) GTEST_SKIP() << "this platform has no clipboard";
    std::size_t leftOut = 0;
    EXPECT_EQ(ClipboardText(leftOut), test::Gbk("题目，abc"));
    // Only the text before the NUL, "ab", comes back, and nothing counts as left out.
    clipboard->setText(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    EXPECT_EQ(ClipboardText(leftOut), "ab");
    EXPECT_EQ(leftOut, 0u);
    // The emoji and the euro sign are dropped and counted (2), while the '?' that was typed stays
    // in the text.
    clipboard->setText(QStringLiteral("a\U0001F600?€"));
    EXPECT_EQ(ClipboardText(leftOut), "a?") << "the typed '?' stays";
    EXPECT_EQ(leftOut, 2u);
    clipboard->clear();
    EXPECT_EQ(ClipboardText(leftOut), "");
}

TEST(BringToTop, RaisesAndLowersAmongSiblings) {
    test::App();
    QWidget parent;
    parent.resize(200, 200);
    auto* list = new QWidget(&parent);
    auto* browser = new QWidget(&parent);
    list->setGeometry(0, 0, 100, 100);
    browser->setGeometry(0, 0, 100, 100);
    parent.show();
    // Both children cover the same rectangle, so childAt(50, 50) tells which is on top; raising,
    // then lowering, must never move either one.
    BringToTop(list);
    EXPECT_EQ(parent.childAt(50, 50), list);
    BringToTop(browser, ZOrder::Top);
    EXPECT_EQ(parent.childAt(50, 50), browser);
    BringToTop(browser, ZOrder::Bottom);
    EXPECT_EQ(parent.childAt(50, 50), list);
    EXPECT_EQ(list->geometry(), QRect(0, 0, 100, 100));
    BringToTop(nullptr);
}

TEST(PopupMenu, OpensBesideThePointerAndRunsTheChosenItem) {
    test::App();
    QWidget window;
    window.resize(300, 300);
    window.show();
    QMenu menu(&window);
    bool chosen = false;
    QObject::connect(menu.addAction(QStringLiteral("删除")), &QAction::triggered, [&] { chosen = true; });
    QCursor::setPos(100, 100);
    QPoint shownAt;
    // The handler runs once the popup appears: it records where it opened and picks the first item
    // with Down then Return, before PopupMenu returns.
    test::WhenShown(
        [&](QWidget* popup) {
            shownAt = popup->pos();
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        },
        true);
    PopupMenu(&window, &menu);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(shownAt, QCursor::pos() + QPoint(3, 3));
}

TEST(ThemedLook, FusionWithABlueAccentAndBack) {
    QApplication& app = test::App();
    // The style name is kept so the test can check that turning the themed look off brings it
    // back.
    const QString own = app.style()->name();
    SetThemedLook(ThemedLook::Blue);
    EXPECT_EQ(app.style()->name(), QStringLiteral("fusion"));
    const QColor accent = app.palette().color(QPalette::Highlight);
    // A blue part more than 60 above the red part is the loose test for a blue accent.
    EXPECT_GT(accent.blue(), accent.red() + 60);
    SetThemedLook(ThemedLook::Off);
    EXPECT_EQ(app.style()->name(), own);
}

TEST(FocusControl, GivesTheWindowTheFocus) {
    test::App();
    QWidget window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.show();
    FocusControl(&window);
    // The window system may activate the window later, so the test waits for that before checking
    // the focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

} // namespace
} // namespace zhidu
