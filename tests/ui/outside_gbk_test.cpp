// Characters that GBK cannot hold, typed or pasted into the search box or the entry boxes, are
// left out of the text, and the status label says how many.
#include "tests/ui/command_fixture.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class OutsideGbkTest : public test::CommandTest {
  protected:
    // What an input method hands the box when the user picks `utf8`.
    static void Commit(QLineEdit* box, const char* utf8) {
        box->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(Q(utf8));
        QApplication::sendEvent(box, &commit);
    }
    static bool HasClipboard() {
        QGuiApplication::clipboard()->setText(Q("测试"));
        return QGuiApplication::clipboard()->text() == Q("测试");
    }
};

TEST_F(OutsideGbkTest, SearchLeavesOutWhatGbkCannotHold) {
    struct Row {
        const char* typed;
        const char* searched;
        const char* status;
    };
    // 😀 and 𠀀 (CJK Extension B) are outside the basic plane; ß and € outside GBK.
    const Row rows[] = {
        {"善😀提", "善提", "略去1个GBK外字符"},
        {"善ß提€本𠀀无", "善提本无", "略去3个GBK外字符"},
        {"😀", "", "略去1个GBK外字符"},
        {"a?b", "a?b", nullptr}, // a typed '?' stays
    };
    dialogs_.messageAnswers.push_back(msgbox::Result::No); // the web search offered for A?B
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        Box()->clear();
        Find<QLabel>("信息透明标签")->setText(Q("[软件使用说明]"));
        Commit(Box(), row.typed);
        EXPECT_EQ(Box()->text(), Q(row.searched));
        EXPECT_EQ(Status(), Q(row.status ? row.status : "[软件使用说明]"));
        QTest::keyClick(Box(), Qt::Key_Return);
        EXPECT_EQ(Box()->text(), Q(row.searched).toUpper());
    }
    // The last search found nothing with '?' and asked about the web; 😀 alone listed the bank.
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    Box()->clear();
    Commit(Box(), "😀");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(Count(), Q("总共3400道"));
    EXPECT_EQ(Rows().size(), 3400u);
}

TEST_F(OutsideGbkTest, SearchForTheRemainingTextFindsIt) {
    UseBank({Gbk("善提本无树【菩提本无树】"), Gbk("问?【答】")});
    Commit(Box(), "善😀提");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(Rows(), TextList{Gbk("善提本无树【菩提本无树】")});
}

TEST_F(OutsideGbkTest, TheCursorStaysWhereTheCharacterWasLeftOut) {
    Box()->setText(Q("善提"));
    Box()->setCursorPosition(1);
    Commit(Box(), "😀");
    EXPECT_EQ(Box()->text(), Q("善提"));
    EXPECT_EQ(Box()->cursorPosition(), 1);
    QTest::keyClicks(Box(), "x");
    EXPECT_EQ(Box()->text(), Q("善x提"));
}

TEST_F(OutsideGbkTest, PastedIntoAnyBoxAndNeverStoredAsAQuestionMark) {
    if (!HasClipboard()) GTEST_SKIP() << "this platform has no clipboard";
    EnableEditing();
    store_.mainBank.Assign({Gbk("甲【1】")});
    // Ctrl+V in the search box.
    QGuiApplication::clipboard()->setText(Q("乙😀丙"));
    Box()->clear();
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box()->text(), Q("乙丙"));
    EXPECT_EQ(Status(), Q("略去1个GBK外字符"));

    // A left press on an entry box pastes the clipboard; typing into the other one.
    QGuiApplication::clipboard()->setText(Q("问€题😀"));
    QTest::mouseClick(Box("题目录入编辑框"), Qt::LeftButton);
    EXPECT_EQ(Box("题目录入编辑框")->text(), Q("问题"));
    EXPECT_EQ(Status(), Q("略去2个GBK外字符"));
    Box("答案录入编辑框")->clear();
    Commit(Box("答案录入编辑框"), "答ß案");
    EXPECT_EQ(Box("答案录入编辑框")->text(), Q("答案"));
    EXPECT_EQ(Status(), Q("略去1个GBK外字符"));
    Click("录入按钮");
    EXPECT_EQ(store_.mainBank.Line(1), Gbk("问题【答案】"));
    EXPECT_EQ(RunFile(texts::kSavedBankFile), Gbk("甲【1】\r\n问题【答案】\r\n"));
}

} // namespace
} // namespace zhidu
