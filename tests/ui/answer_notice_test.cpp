// The answer told where the user looks, through the real window: the notification of a sure
// answer to a stand-in notification server on a bus of the test's own, and the tray icon.
#include "tests/support/private_bus.h"
#include "tests/ui/answer_fixture.h"
#include "ui/answer_notice.h"
#include "ui/answer_tray.h"

#include <QClipboard>
#include <QSystemTrayIcon>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class AnswerNoticeTest : public test::AnswerTest {
  protected:
    AnswerNoticeTest() { window_->findChild<AnswerNotice*>()->UseBus(bus_.Bus()); }

    void StartServer() {
        bus_.StartMock(QStringLiteral("notification_daemon"),
                       QStringLiteral("org.freedesktop.Notifications"));
    }
    // A question copied while the clipboard is watched: the real road of a sure answer.
    void Copy(const char* utf8) {
        window_->SetClipboardWatch(true);
        QGuiApplication::clipboard()->setText(Q(utf8));
        QCoreApplication::processEvents();
    }
    void ShowUnsure() {
        ChosenAnswer answer;
        answer.verdict = AnswerVerdict::Unsure;
        answer.reason = UnsureReason::CloseAnswers;
        answer.question = Gbk("春眠不觉晓,作者是?");
        answer.candidates = {{Gbk("春眠不觉晓,作者是?【孟浩然】"), 0.9},
                             {Gbk("春眠不觉晓,作者是?【李白】"), 0.89}};
        window_->ShowChosenAnswer(answer);
    }
    qsizetype Notices() const { return bus_.Log().count(QStringLiteral(" Notify ")); }
    // Every reply the window's connection waits for has come, and been handled.
    void Settle() {
        bus_.Bus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
        QCoreApplication::processEvents();
    }

    test::PrivateBus bus_;
};

TEST_F(AnswerNoticeTest, ASureAnswerIsNotifiedWhileTheWindowIsOutOfSight) {
    StartServer();
    EXPECT_FALSE(MenuEntry("通知答案")->isChecked());
    window_->hide();
    Copy("独坐幽篁里,下一句是什么?");
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    Settle();
    EXPECT_EQ(Notices(), 0);

    MenuEntry("通知答案")->trigger();
    EXPECT_TRUE(options::NotifyAnswer());
    // In sight: shown and kept on top. (The offscreen platform makes no window active; shown but
    // not on top, the window counts as covered, as the next answers show.)
    window_->show();
    MenuEntry("窗口置顶")->setChecked(true);
    Copy("松下问童子,下一句是什么?");
    EXPECT_EQ(Caption(), Q("答案:言师采药去"));
    // Hidden: the caption's answer over the question.
    MenuEntry("窗口置顶")->setChecked(false);
    window_->hide();
    Copy("独坐幽篁里,下一句是什么?");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Notices() == 1; }));
    EXPECT_TRUE(bus_.Log().contains(
        Q("Notify \"知渡\" 0 \"io.github.zhidu.Zhidu\" \"答案:弹琴复长啸\" \"独坐幽篁里,下一句是什么?\"")));
    // Unsure: nothing. The next sure answer replaces the notice shown.
    ShowUnsure();
    window_->show();
    Copy("松下问童子,下一句是什么?");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Notices() == 2; }));
    EXPECT_TRUE(bus_.Log().contains(Q("Notify \"知渡\" 1 \"io.github.zhidu.Zhidu\" \"答案:言师采药去\"")));
}

TEST_F(AnswerNoticeTest, WithoutAServerTheStatusLabelSaysSoOnce) {
    MenuEntry("通知答案")->trigger();
    window_->hide();
    for (const bool bus : {true, false}) {
        SCOPED_TRACE(bus ? "no server on the bus" : "no bus at all");
        if (!bus) window_->findChild<AnswerNotice*>()->UseBus(QDBusConnection(QStringLiteral("none")));
        MenuEntry("通知答案")->setChecked(false);
        MenuEntry("通知答案")->setChecked(true);
        Copy("独坐幽篁里,下一句是什么?");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Status() == Q("没有通知服务,答案不能通知"); }));
        Copy("松下问童子,下一句是什么?");
        EXPECT_EQ(Caption(), Q("答案:言师采药去"));
        const QString similarity = Status();
        Settle();
        EXPECT_EQ(Status(), similarity);
    }
}

TEST_F(AnswerNoticeTest, TheTrayIconHoldsTheLastAnswerAndTheModesOfThePopupMenu) {
    EXPECT_FALSE(MenuEntry("托盘图标")->isChecked());
    EXPECT_EQ(window_->findChild<AnswerTray*>()->Icon(), nullptr);
    MenuEntry("托盘图标")->trigger();
    ASSERT_NE(window_->findChild<AnswerTray*>()->Icon(), nullptr);
    QSystemTrayIcon& icon = *window_->findChild<AnswerTray*>()->Icon();
    EXPECT_TRUE(icon.isVisible());
    EXPECT_TRUE(options::TrayIcon());
    // The offscreen platform has no tray, as many desktops have none.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        EXPECT_EQ(Status(), Q("没有系统托盘"));
    }

    // The menu's switches are the popup menu's own entries, one added later among them.
    auto* later = Find<QMenu>("列表框菜单")->addAction(QStringLiteral("later"));
    later->setCheckable(true);
    QCoreApplication::processEvents();
    QStringList entries;
    for (QAction* action : icon.contextMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{Q("显示窗口"), QString(), Q("启动时载入上次的题库"), Q("监视剪贴板"),
                                    Q("窗口置顶"), Q("跟随题目"), Q("全局快捷键"), Q("通知答案"),
                                    Q("托盘图标"), QStringLiteral("later")}));
    const bool watching = MenuEntry("监视剪贴板")->isChecked();
    icon.contextMenu()->actions()[3]->trigger();
    EXPECT_EQ(MenuEntry("监视剪贴板")->isChecked(), !watching);
    EXPECT_EQ(options::ClipboardWatch(), !watching);

    Copy("独坐幽篁里,下一句是什么?");
    EXPECT_EQ(icon.toolTip(), Q("答案:弹琴复长啸\n独坐幽篁里,下一句是什么?"));
    window_->hide();
    icon.contextMenu()->actions()[0]->trigger();
    EXPECT_TRUE(window_->isVisible());
    MenuEntry("托盘图标")->trigger();
    EXPECT_FALSE(icon.isVisible());
    EXPECT_FALSE(options::TrayIcon());
}

} // namespace
} // namespace zhidu
