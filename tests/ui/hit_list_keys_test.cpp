// The hit list from the keyboard: into the list from the search box, moving in it, copying the
// answer, and back; the keys the window already gives a meaning to keep it.
#include "tests/ui/command_fixture.h"
#include "text/entry_format.h"
#include "ui/control_widgets.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

// Every test starts with the window active and a four-line bank, so key clicks reach real widgets
// and the list has rows to move through.
class HitListKeysTest : public test::CommandTest {
  protected:
    // Key clicks only reach a window that has become active, so the wait is checked before any
    // test sends keys.
    HitListKeysTest() {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        store_.checkBank.Clear();
        UseBank({Gbk("甲问题【答一】"), Gbk("乙问题【答二】"), Gbk("丙问题【答三】"), Gbk("丁问题【答四】")});
    }

    // The application's focus widget, compared with List() and Box() to see where a key moved the
    // focus.
    QWidget* Focused() const { return QApplication::focusWidget(); }
    // After a selection: the caption and the search box show the selected row.
    void ExpectShown(int row) const {
        // A failed ASSERT here returns from this helper only, so the calling test goes on to its
        // next step.
        ASSERT_EQ(List()->Selection(), row);
        const GbkText line = Rows().at(static_cast<std::size_t>(row));
        // Compared as UTF-8 strings so that a failure prints readable text.
        EXPECT_EQ(test::Utf8(window_->Caption()), "答案:" + test::Utf8(ExtractAnswer(line)));
        // The search box holds the whole selected row, not just its answer.
        EXPECT_EQ(TextOf(Box()), line);
    }
};

// Each key starts from a fresh search with row 2 already selected, so entering the list must reset
// the selection to the first row rather than keep 2.
TEST_F(HitListKeysTest, DownOrPageDownInTheSearchBoxEntersTheListOnItsFirstRow) {
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown}) {
        Search("问题");
        List()->SetSelection(2);
        Box()->setFocus();
        QTest::keyClick(Box(), key);
        EXPECT_EQ(Focused(), List());
        ExpectShown(0);
    }
    // Clearing the model directly leaves the list with no rows, so Down has no row to enter.
    List()->Items().ListBoxClear(); // nothing listed: the focus stays
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Down);
    EXPECT_EQ(Focused(), Box());
}

// Down from the box enters the list on row 0 and gives the moves below their starting point.
TEST_F(HitListKeysTest, MovingKeysSelectAndShowEachAnswer) {
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Down);
    // If all four bank lines are listed, last is 3 and the table goes 0→1 (Down), →3 (End), →2
    // (Up), →0 (Home), →3 (PageDown), →0 (PageUp).
    const int last = List()->Items().ListBoxCount() - 1;
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 1},        {Qt::Key_End, last},
                                             {Qt::Key_Up, last - 1},   {Qt::Key_Home, 0},
                                             {Qt::Key_PageDown, last}, {Qt::Key_PageUp, 0}};
    // Each move starts from the row the previous one left, so the order of the table matters.
    for (const auto& [key, row] : moves) {
        // Labels any failure in this pass with the key that caused it.
        SCOPED_TRACE(key);
        QTest::keyClick(List(), key);
        ExpectShown(row);
    }
}

TEST_F(HitListKeysTest, CtrlCCopiesTheSelectedAnswerOnly) {
    // A known text on the clipboard shows whether Ctrl+C wrote to it at all.
    QGuiApplication::clipboard()->setText(Q("before"));
    List()->setFocus();
    // With no row selected, Ctrl+C must leave the clipboard as it was.
    List()->SetSelection(-1);
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q("before"));

    // The row is looked up by its text because the list is sorted and positions follow the
    // collation.
    const int row = RowOf(Gbk("乙问题【答二】"));
    List()->SetSelection(row);
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    // Only the text between 【 and 】 is copied, not the whole line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q("答二"));
    // Copying does not move the selection.
    EXPECT_EQ(List()->Selection(), row);
}

TEST_F(HitListKeysTest, EscBackToTheBoxSelectsTheLineSoThatTypingReplacesIt) {
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Down);
    // The second Down moves to row 1, so the box holds a row's text before Esc is pressed.
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Escape);
    ASSERT_EQ(Focused(), Box());
    // The whole line is selected, which is why typing abc below replaces it instead of adding to
    // it.
    EXPECT_EQ(Box()->selectedText(), Box()->text());
    QTest::keyClicks(Box(), QStringLiteral("abc"));
    EXPECT_EQ(Box()->text(), QStringLiteral("abc"));
}

// Esc from the list only sends the focus back to the box; the window stays visible.
TEST_F(HitListKeysTest, EscTabAndEnterKeepTheirMeaning) {
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_EQ(Focused(), Box());
    EXPECT_TRUE(window_->isVisible());

    // Tab leaves the list for the enabled edit boxes only.
    QTest::keyClick(Box(), Qt::Key_Down);
    // With editing not enabled, Tab from the list lands back on the search box.
    QTest::keyClick(List(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), Box());
    EnableEditing();
    QTest::keyClick(Box(), Qt::Key_Tab);
    // Once editing is enabled, Tab from the box reaches the edit box named 题目录入编辑框.
    EXPECT_EQ(Focused(), Find<QWidget>("题目录入编辑框"));

    Box()->setFocus();
    // Searching with the focus in the box narrows the rows to the single match and leaves the
    // focus where it was.
    Search("丙问题");
    EXPECT_EQ(Rows(), TextList{Gbk("丙问题【答三】")});
    EXPECT_EQ(Focused(), Box());
}

} // namespace
} // namespace zhidu
