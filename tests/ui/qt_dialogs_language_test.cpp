// Qt's own dialogs speak Chinese, as the window does: the real message boxes and file dialog
// opened from the window's controls, whatever the language of the desktop.
#include "tests/support/window_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace zhidu {
namespace {

using test::Q;

// Runs `act` on the next modal dialog once it is shown.
void OnNextDialog(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
        texts << button->text();
    return texts;
}

class QtDialogsLanguageTest : public test::WindowTest {
  protected:
    QtDialogsLanguageTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // an English desktop
        Dialogs::Install(nullptr);
    }
    ~QtDialogsLanguageTest() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(QtDialogsLanguageTest, MessageBoxesAndTheOpenDialogShowChineseButtons) {
    QStringList yesNo, open, ok;
    QString lookIn, fileName, fileType;
    // The count label asks Yes or No; No goes on to the open dialog of the symbol processing.
    OnNextDialog([&](QWidget* box) {
        yesNo = ButtonTexts(box);
        OnNextDialog([&](QWidget* dialog) {
            open = ButtonTexts(dialog);
            lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            fileType = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(Find<QLabel>("透明标签1"), Qt::LeftButton);

    // The help box has one OK button.
    OnNextDialog([&](QWidget* box) {
        ok = ButtonTexts(box);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Find<QLabel>("信息透明标签"), Qt::LeftButton);

    EXPECT_EQ(yesNo, (QStringList{Q("是(&Y)"), Q("否(&N)")}));
    EXPECT_EQ(ok, QStringList{Q("确定")});
    EXPECT_EQ(open, (QStringList{Q("打开(&O)"), Q("取消")}));
    EXPECT_EQ(lookIn, Q("查找范围："));
    EXPECT_EQ(fileName, Q("文件名称(&N)："));
    EXPECT_EQ(fileType, Q("文件类型："));
}

// The help names the installed guide by a link that opens it; the rest of the help stays text.
TEST_F(QtDialogsLanguageTest, TheHelpBoxLinksTheInstalledGuide) {
    const QString guide = QUrl::fromLocalFile(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                              "/../share/doc/zhidu/docs/使用说明.md"))
                              .toString(QUrl::FullyEncoded);
    QLabel* shown = nullptr;
    QString text;
    bool opensLinks = false;
    OnNextDialog([&](QWidget* box) {
        shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        text = shown->text();
        opensLinks = shown->openExternalLinks() && shown->textFormat() == Qt::RichText &&
                     shown->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Find<QLabel>("信息透明标签"), Qt::LeftButton);

    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(opensLinks);
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"%1\">").arg(guide.toHtmlEscaped())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(Q("可得到答案."))) << text.toStdString();
}

} // namespace
} // namespace zhidu
