// The global keys through the real window on the offscreen platform, which has no key grabs: the
// option says why it stays off, and the keys chosen in the (scripted) key-choice dialog are
// remembered for the next start all the same.
#include "tests/support/private_bus.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/answer_fixture.h"
#include "ui/global_key_control.h"

#include <QMenu>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

using GlobalKeysTest = test::AnswerTest;

TEST_F(GlobalKeysTest, OptionSaysWhyItStaysOffWithoutX11) {
    QAction* option = MenuEntry("全局快捷键");
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(option->isChecked());
    option->trigger();
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(Status(), Q("全局快捷键只能在X11下使用"));
    EXPECT_FALSE(options::GlobalKeys());

    // Left on in an X11 session, the option is shown off here and kept on for the next one.
    options::SetGlobalKeys(true);
    window_ = std::make_unique<MainWindow>(store_);
    EXPECT_FALSE(MenuEntry("全局快捷键")->isChecked());
    EXPECT_EQ(Status(), Q("全局快捷键只能在X11下使用"));
    EXPECT_TRUE(options::GlobalKeys());
}

// In a Wayland session the keys are asked of the desktop portal; a desktop whose bus has no portal
// leaves them to the window, and says so. The session bus is the test's own, set before the
// program first reaches for it.
TEST_F(GlobalKeysTest, InAWaylandSessionWithoutThePortalTheKeysActOnlyInTheWindow) {
    test::PrivateBus bus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    qputenv("XDG_SESSION_TYPE", "wayland");
    window_ = std::make_unique<MainWindow>(store_);
    MenuEntry("全局快捷键")->trigger();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Status() == Q("桌面不提供全局快捷键,快捷键只在知渡有焦点时有效"); }));
    EXPECT_TRUE(options::GlobalKeys());
    window_.reset();
    qunsetenv("XDG_SESSION_TYPE");
}

TEST_F(GlobalKeysTest, ChosenKeysAreRememberedAndACancelKeepsThem) {
    test::ScriptedDialogs dialogs;
    dialogs.keyAnswers.push_back(std::vector<std::string>{"Ctrl+Shift+F9", ""});
    dialogs.keyAnswers.push_back(std::nullopt);
    MenuEntry("全局快捷键设置...")->trigger();
    ASSERT_EQ(dialogs.keyChoices.size(), 1u);
    EXPECT_EQ(dialogs.keyChoices[0].title, Gbk("全局快捷键设置"));
    const std::vector<KeyField> defaults{{Gbk("再取一次:"), "Ctrl+Shift+F3"},
                                         {Gbk("屏幕取题:"), "Ctrl+Shift+F2"}};
    EXPECT_EQ(dialogs.keyChoices[0].keysBefore, defaults);
    EXPECT_EQ(options::ReadAgainKey(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));
    EXPECT_TRUE(options::ChooseRegionKey().isEmpty());
    // Confirming grabs the keys at once, which this platform cannot do: it says so.
    EXPECT_EQ(Status(), Q("全局快捷键只能在X11下使用"));

    // The next start offers the keys chosen; a cancel there changes nothing.
    window_ = std::make_unique<MainWindow>(store_);
    MenuEntry("全局快捷键设置...")->trigger();
    ASSERT_EQ(dialogs.keyChoices.size(), 2u);
    const std::vector<KeyField> chosen{{Gbk("再取一次:"), "Ctrl+Shift+F9"}, {Gbk("屏幕取题:"), ""}};
    EXPECT_EQ(dialogs.keyChoices[1].keysBefore, chosen);
    EXPECT_EQ(options::ReadAgainKey(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));
    EXPECT_TRUE(options::ChooseRegionKey().isEmpty());
}

TEST_F(GlobalKeysTest, OneKeyForBothActionsIsRefusedAndTheKeysStay) {
    test::ScriptedDialogs dialogs;
    dialogs.keyAnswers.push_back(std::vector<std::string>{"Ctrl+Shift+F9", "Ctrl+Shift+F9"});
    MenuEntry("全局快捷键设置...")->trigger();
    EXPECT_EQ(Status(), Q("两个快捷键不能相同"));
    EXPECT_EQ(options::ReadAgainKey(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(options::ChooseRegionKey(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    EXPECT_FALSE(MenuEntry("全局快捷键")->isChecked());
}

// The desktop's key grabs, stood in: every key is taken but one Qt could not read, which no
// keyboard has.
class StandInKeys : public GlobalKeys {
  public:
    explicit StandInKeys(std::vector<QKeySequence>* grabbed) : grabbed_(grabbed) {}
    void Grab(int, const QKeySequence& key, std::function<void()>,
              std::function<void(Result)> done) override {
        if (key[0].key() == Qt::Key_unknown) {
            done(Result::Unsupported);
            return;
        }
        grabbed_->push_back(key);
        done(Result::Grabbed);
    }
    void ReleaseAll() override { grabbed_->clear(); }

  private:
    std::vector<QKeySequence>* grabbed_;
};

// The keys as the settings hold them, written by hand or by an older version, are checked when they
// are taken as the dialog checks them, and a key that cannot be taken is named as written.
TEST_F(GlobalKeysTest, KeysFromTheSettingsAreCheckedAndNamedWhenTaken) {
    const struct {
        const char* readAgain;
        const char* chooseRegion;
        const char* status;
        std::vector<QKeySequence> grabbed;
    } rows[] = {
        {"Ctrl+Shift+F9", "Ctrl+Shift+F9", "两个快捷键不能相同", {}},
        {"Ctrl+Shift+F9", "Ctrl+Shift+F9, Ctrl+A", "两个快捷键不能相同", {}},
        {"Ctrl+Shift+Foo", "Ctrl+Shift+F2", "快捷键Ctrl+Shift+Foo无法使用", {QKeySequence("Ctrl+Shift+F2")}},
        {"Hyper+F3", "Meta+Foo", "快捷键Hyper+F3、Meta+Foo无法使用", {}},
        {"Ctrl+Shift+F3", "", "", {QKeySequence("Ctrl+Shift+F3")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.readAgain);
        QSettings settings(QStringLiteral("zhidu"), QStringLiteral("zhidu"));
        settings.setValue(QStringLiteral("globalKeys/on"), true);
        settings.setValue(QStringLiteral("globalKeys/readAgain"), QString::fromUtf8(row.readAgain));
        settings.setValue(QStringLiteral("globalKeys/chooseRegion"), QString::fromUtf8(row.chooseRegion));
        settings.sync();
        std::vector<QKeySequence> grabbed;
        GbkText status;
        QMenu menu;
        GlobalKeyControl control(std::make_unique<StandInKeys>(&grabbed),
                                 {[] {}, [] {}, [&](std::string_view text) { status = text; }}, &menu,
                                 nullptr);
        EXPECT_EQ(status, Gbk(row.status));
        EXPECT_EQ(grabbed, row.grabbed);
    }
}

} // namespace
} // namespace zhidu
