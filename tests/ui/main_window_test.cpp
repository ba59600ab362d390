/*
 * Exercises the main window built by the WindowTest fixture, from its start-up state through its
 * controls, help, popup menu, focus handling and search box. Most tests read the still-hidden
 * window; those that depend on focus, painting or tooltips call ShowActive first. Dialogs never
 * appear for real: scripted answers are queued in dialogs_, and each message the window shows is
 * recorded in dialogs_.messages for checking. OnPopup and ToolTipAt turn the blocking menu and the
 * delayed tooltip into plain values the tests can compare.
 */
#include "platform/process.h"
#include "platform/run_directory.h"
#include "tests/support/window_fixture.h"
#include "text/entry_format.h"
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCollator>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWhatsThis>

#include <functional>

namespace zhidu {
namespace {

using msgbox::Icon;
using msgbox::Style;
using test::Gbk;
using test::Q;

class MainWindowTest : public test::WindowTest {
  protected:
    // Reads the generic "text" property so that labels and buttons can be checked the same way.
    QString TextOf(const char* name) const { return Find<QWidget>(name)->property("text").toString(); }

    void ShowActive() {
        window_->show();
        window_->activateWindow();
        // An ASSERT inside this void helper only returns from the helper; the calling test keeps
        // running after a failure here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Runs `act` on the popup menu as soon as it is shown, then closes it.
    static void OnPopup(std::function<void(QMenu*)> act) {
        // The callback runs once the popup appears; closing the menu afterwards lets the test go
        // on with the menu gone.
        test::WhenShown(
            [act](QWidget* popup) {
                auto* menu = qobject_cast<QMenu*>(popup);
                ASSERT_NE(menu, nullptr);
                act(menu);
                menu->close();
            },
            true);
    }
};

// At start both default banks are loaded, the whole main bank is listed and counted with 道, the
// check button shows the second bank's size, and nothing is selected.
TEST_F(MainWindowTest, StartUpListsTheDefaultBankAndCountsBothBanks) {
    EXPECT_EQ(store_.mainBank.Size(), 3400u);
    EXPECT_EQ(store_.checkBank.Size(), 930u);
    EXPECT_EQ(List()->Items().ListBoxCount(), 3400);
    EXPECT_EQ(TextOf("透明标签1"), Q("总共3400道"));
    EXPECT_EQ(TextOf("核对按钮"), Q("930"));
    EXPECT_EQ(window_->Caption(), Gbk("知渡[发布于榕溪软件站][纯人工核对录入]"));
    EXPECT_EQ(window_->windowTitle(), Q("知渡[发布于榕溪软件站][纯人工核对录入]"));
    EXPECT_EQ(store_.batchPosition, 1);
    // The run directory is stored with a trailing slash.
    EXPECT_EQ(store_.runDirectory, QueryRunDirectory() + "/");
    EXPECT_TRUE(store_.batchList.empty());
    EXPECT_EQ(List()->Selection(), -1);

    auto* browser = Find<BrowserBox>("超文本浏览框1");
    EXPECT_TRUE(InFrontOf(List(), browser));
    // The browser box sits behind the list and has not yet created its web view.
    EXPECT_EQ(browser->View(), nullptr) << "the web engine starts only for the first page";

    // Listed in collation order, whatever the bank's order.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const HitListModel& items = List()->Items();
    for (int i = 1; i < items.ListBoxCount(); ++i)
        ASSERT_LE(collator.compare(GbkToQString(items.ListBoxGetText(i - 1)),
                                   GbkToQString(items.ListBoxGetText(i))),
                  0)
            << i;
}

TEST_F(MainWindowTest, EveryControlAtItsPlaceWithItsTextAndState) {
    struct Row {
        const char* name;
        QRect place;
        const char* text; // nullptr: a control without text
        bool enabled;
        bool tabStop;
    };
    // The geometry is relative to the window; the editing controls start disabled, and only the
    // three edit boxes take Tab focus.
    const Row rows[] = {
        {"图片框1", {0, 1, 30, 30}, nullptr, true, false},
        {"高级按钮", {595, 84, 45, 24}, "高级", true, false},
        {"核对按钮", {548, 84, 45, 24}, "930", false, false},
        {"去重复按钮", {501, 84, 45, 24}, "重复", false, false},
        {"重复字母表按钮", {501, 275, 140, 32}, "重复字母表", false, false},
        {"单选框2", {520, 30, 100, 24}, "原始搜索结果", true, false},
        {"单选框1", {520, 5, 100, 24}, "去除搜索重复", true, false},
        {"信息透明标签", {500, 56, 140, 24}, "[软件使用说明]", true, false},
        {"超文本浏览框1", {0, 34, 500, 280}, nullptr, true, false},
        {"保存现题库按钮", {501, 235, 140, 32}, "保存现题目", true, false},
        {"录入按钮", {501, 194, 140, 32}, "录入新题目", false, false},
        {"答案录入编辑框", {502, 153, 140, 32}, "新题目答案", false, true},
        {"题目录入编辑框", {502, 112, 140, 32}, "录入新题目", false, true},
        {"透明标签1", {435, 4, 60, 24}, "总共3400道", true, false},
        {"列表框1", {0, 32, 500, 280}, nullptr, true, false},
        {"搜索编辑框", {30, 1, 400, 30}, "输入题目概要按回车搜索(支持语句首拼音搜索)", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* control = Find<QWidget>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), row.place);
        if (row.text) {
            EXPECT_EQ(control->property("text").toString(), Q(row.text));
        }
        EXPECT_EQ(control->isEnabled(), row.enabled);
        // A control counts as a tab stop when its focus policy includes the TabFocus bit.
        EXPECT_EQ((control->focusPolicy() & Qt::TabFocus) != 0, row.tabStop);
    }

    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The window is fixed at 650 by 344, so half of that, 325 by 172, back from the centre of the
    // available screen area gives the top-left of the frame.
    EXPECT_EQ(window_->frameGeometry().topLeft(), screenCentre - QPoint(325, 172)) << "centred";
    EXPECT_EQ(window_->minimumSize(), QSize(650, 344));
    EXPECT_EQ(window_->maximumSize(), QSize(650, 344));
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowStaysOnTopHint);

    // The window's timer is running with a one-second interval.
    auto* timer = Find<QTimer>("时钟1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

// A screen reader finds every control described; the labels keep their changing texts as their
// names (an accessible name would hide them), the boxes and the list get names of their own.
TEST_F(MainWindowTest, EveryControlIsDescribedForScreenReaders) {
    // Only direct children with an object name are checked.
    for (QWidget* control : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->objectName().isEmpty()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->accessibleDescription().isEmpty());
        // The picture label is a QLabel but has no text to show, so it needs an accessible name
        // like the boxes and the list.
        const bool isLabel =
            qobject_cast<QLabel*>(control) != nullptr && control->objectName() != Q("图片框1");
        const bool showsItsName = isLabel || qobject_cast<QAbstractButton*>(control) != nullptr ||
                                  qobject_cast<QMenu*>(control) != nullptr;
        // Exactly the controls that show their own text must have an empty accessible name.
        EXPECT_EQ(control->accessibleName().isEmpty(), showsItsName);
    }
}

TEST_F(MainWindowTest, ControlPropertiesThatChangeWhatTheUserSees) {
    auto* status = Find<QLabel>("信息透明标签");
    // The status label draws in red, in a 15-pixel font, centred, with a pointing-hand cursor and
    // a transparent background.
    EXPECT_EQ(status->palette().color(status->foregroundRole()), QColor(255, 0, 0));
    EXPECT_EQ(QFontInfo(status->font()).family(), Q("Noto Serif CJK SC")) << "宋体 maps to the Song face";
    EXPECT_EQ(status->font().pixelSize(), 15);
    EXPECT_EQ(status->alignment(), Qt::AlignCenter);
    EXPECT_EQ(status->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(status->autoFillBackground());

    auto* count = Find<QLabel>("透明标签1");
    EXPECT_EQ(count->palette().color(count->foregroundRole()), QColor(Qt::black));
    EXPECT_EQ(count->cursor().shape(), Qt::PointingHandCursor);
    // The start-up count fits the count label's width in the label's own font.
    EXPECT_LE(count->fontMetrics().horizontalAdvance(count->text()), count->width())
        << "the count is not cut";

    EXPECT_EQ(Box()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The search box allows at least 2^30 characters.
    EXPECT_GE(Box()->maxLength(), 1 << 30);
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(List()->uniformItemSizes());
    // A plain QListView with the same font and model gives the baseline height, and the hit list's
    // rows must be exactly one pixel taller.
    QListView plain;
    plain.setFont(List()->font());
    plain.setModel(List()->model());
    EXPECT_EQ(List()->sizeHintForRow(0), plain.sizeHintForRow(0) + 1) << "rows one pixel taller";

    auto* filter = Find<QRadioButton>("单选框1");
    auto* raw = Find<QRadioButton>("单选框2");
    EXPECT_TRUE(raw->isChecked());
    EXPECT_FALSE(filter->isChecked());
    // The two radio buttons are exclusive: checking the filter unchecks the raw results.
    filter->click();
    EXPECT_FALSE(raw->isChecked());

    EXPECT_EQ(Find<QLabel>("图片框1")->pixmap().size(), QSize(32, 32));
}

// The window manager gets the icon in all its sizes right after the window first paints.
TEST_F(MainWindowTest, TheWindowIconInAllSizesFollowsTheFirstPaint) {
    // The icon is unset until the window is shown and exposed; qWaitFor polls until it appears.
    EXPECT_TRUE(window_->windowIcon().isNull());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->windowIcon().isNull(); }));
    EXPECT_EQ(window_->windowIcon().availableSizes(),
              (QList<QSize>{{32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
}

// The tooltip the widget shows for a hover at `pos`; empty when it shows none.
QString ToolTipAt(QWidget* widget, QPoint pos) {
    // Waits until any earlier tooltip is gone, so a tooltip left over from a previous call is not
    // read as this one's.
    QToolTip::hideText(); // after a short delay
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // A synthetic help event at the local point and its global position; if no tooltip is visible
    // afterwards the result is empty.
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The program's own texts fit the labels, in a smaller font if need be; what still would not fit is
// elided, and the tooltip shows it whole.
TEST_F(MainWindowTest, LabelsShowTheirTextsWithoutClippingAndTooLongOnesInATooltip) {
    ShowActive();
    struct Row {
        const char* label;
        const char* text;
        bool whole; // drawn whole, maybe in a smaller font
    };
    const Row rows[] = {
        {"信息透明标签", "[软件使用说明]", true},
        {"信息透明标签", "已转换为GBK,替换1个字符", true},
        {"信息透明标签", "略去1个GBK外字符", true},
        {"信息透明标签", "录入题目为重复语句", true},
        {"信息透明标签", "需处理2000个 已转换为GBK,替换2000个字符", false},
        {"透明标签1", "总共3400道", true},
        {"透明标签1", "总共9999999道", true},
        {"透明标签1", "总共9999999个", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto* label = Find<ClickLabel>(row.label);
        label->setText(Q(row.text));
        EXPECT_EQ(label->text(), Q(row.text));
        const ClickLabel::Fit fit = label->FitText();
        // Whatever FitText chooses must fit the contents width in the chosen font, at no less than
        // 9 pixels.
        EXPECT_LE(QFontMetrics(fit.font).horizontalAdvance(fit.shown), label->contentsRect().width());
        EXPECT_GE(QFontInfo(fit.font).pixelSize(), 9) << "still legible";
        // Only the long status text is elided; all the others are drawn whole, perhaps in a
        // smaller font.
        EXPECT_EQ(fit.shown == Q(row.text), row.whole);
        const bool fitsInOwnFont = label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
        // A tooltip appears only when the text does not fit in the label's own font, and it then
        // shows the whole text.
        EXPECT_EQ(ToolTipAt(label, label->rect().center()), fitsInOwnFont ? QString() : Q(row.text));
    }
}

// However long the count, its number is never cut: the words around it give way instead.
TEST_F(MainWindowTest, TheCountLabelKeepsEveryDigitOfTheCount) {
    ShowActive();
    auto* label = Find<ClickLabel>("透明标签1");
    // Counts up to 2147483647, each followed by either word, must keep all their digits in the
    // shown text while still fitting.
    for (const char* count : {"20000", "1234567", "2147483647"}) {
        for (const char* word : {"道", "个"}) {
            SCOPED_TRACE(std::string(count) + word);
            label->setText(Q("总共") + Q(count) + Q(word));
            const ClickLabel::Fit fit = label->FitText();
            EXPECT_TRUE(fit.shown.contains(Q(count))) << fit.shown.toStdString();
            EXPECT_LE(QFontMetrics(fit.font).horizontalAdvance(fit.shown), label->contentsRect().width());
        }
    }
}

TEST_F(MainWindowTest, AHitTooLongForTheListShowsTheWholeLineInATooltip) {
    ShowActive();
    const GbkText longLine = Gbk("床前明月光，疑是地上霜。举头望明月，低头思故乡。床前明月光，疑是地上霜。举"
                                 "头望明月【李白《静夜思》】");
    List()->Items().ListBoxClear();
    List()->Items().ListBoxAddMany({Gbk("甲【乙】"), longLine});
    const auto at = [&](const GbkText& line) {
        // Reads row 0 instead of assuming insertion order, so either display order of the two
        // lines finds the right row.
        const int row = List()->Items().ListBoxGetText(0) == line ? 0 : 1;
        return List()->visualRect(List()->model()->index(row, 0)).center();
    };
    // Only the line too long for the row gets a tooltip, and it holds the whole line.
    EXPECT_EQ(ToolTipAt(List()->viewport(), at(longLine)), GbkToQString(longLine));
    EXPECT_EQ(ToolTipAt(List()->viewport(), at(Gbk("甲【乙】"))), QString());
}

TEST_F(MainWindowTest, TabVisitsOnlyTheEnabledEditBoxes) {
    ShowActive();
    // With the editing controls disabled, Tab from the list reaches the search box, and Tab or
    // Backtab keep it there.
    List()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    QTest::keyClick(Box(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    QTest::keyClick(Box(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Box());

    // Once the editing controls are enabled, Tab cycles through the two entry boxes and back to
    // the search box.
    window_->ToggleAdvancedControls();
    QList<QWidget*> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    EXPECT_EQ(visited,
              (QList<QWidget*>{Find<QWidget>("题目录入编辑框"), Find<QWidget>("答案录入编辑框"), Box()}));
}

TEST_F(MainWindowTest, TabNeverLandsOnAButtonEvenAfterAClick) {
    ShowActive();
    for (const char* name : {"单选框1", "单选框2", "高级按钮"}) {
        SCOPED_TRACE(name);
        auto* button = Find<QAbstractButton>(name);
        // Clicking a button does not make it a tab stop; the tab keys still end in the search box
        // each time.
        QTest::mouseClick(button, Qt::LeftButton);
        if (button->isCheckable()) {
            EXPECT_TRUE(button->isChecked());
        } else {
            // The second click disables the editing controls again, so that the search box is the
            // only tab stop left.
            QTest::mouseClick(button, Qt::LeftButton); // the advanced switch back off
        }
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(QApplication::focusWidget(), Box());
        }
    }
}

// The hint stays (the box is specified with it), selected, so that the first typing replaces it.
TEST_F(MainWindowTest, TypingIntoTheFreshWindowReplacesTheHintAndFinds) {
    ShowActive();
    ASSERT_EQ(QApplication::focusWidget(), Box());
    // The whole hint is selected in the freshly shown window, so the first keystroke replaces it.
    EXPECT_EQ(Box()->selectedText(), Q("输入题目概要按回车搜索(支持语句首拼音搜索)"));
    QTest::keyClicks(Box(), "stbws");
    QTest::keyClick(Box(), Qt::Key_Return);
    // The typed initials come back upper-cased, and the search finds the single line whose first
    // characters have those initials.
    EXPECT_EQ(Box()->text(), Q("STBWS"));
    ASSERT_EQ(List()->Items().ListBoxCount(), 1);
    EXPECT_EQ(List()->Items().ListBoxGetText(0), Gbk("\"善提本无树\"的正确写法是?【菩提本无树】"));
    EXPECT_TRUE(dialogs_.messages.empty()) << "no web search offered";
}

TEST_F(MainWindowTest, TheHintIsSelectedWheneverTheBoxGetsTheFocusWhileHoldingIt) {
    ShowActive();
    const QString hint = Box()->text();
    const QPoint inside(60, 15);
    // A click inside a box that already has focus places the cursor and selects nothing.
    QTest::mouseClick(Box(), Qt::LeftButton, {}, inside); // already focused: the click places the cursor
    EXPECT_FALSE(Box()->hasSelectedText());

    // Focus returns to the box either by Tab from the list or by a click; both must select the
    // hint again.
    for (auto focusAgain :
         {std::function<void()>([&] { QTest::keyClick(List(), Qt::Key_Tab); }),
          std::function<void()>([&] { QTest::mouseClick(Box(), Qt::LeftButton, {}, inside); })}) {
        List()->setFocus();
        focusAgain();
        EXPECT_EQ(QApplication::focusWidget(), Box());
        EXPECT_EQ(Box()->selectedText(), hint);
    }

    // Any other text is left as the click puts the cursor.
    Box()->setText(hint + Q("x"));
    List()->setFocus();
    QTest::mouseClick(Box(), Qt::LeftButton, {}, inside);
    // Text other than the hint keeps the cursor wherever the click put it.
    EXPECT_FALSE(Box()->hasSelectedText());
}

TEST_F(MainWindowTest, EnterAndEscLeaveTheWindowAsItIs) {
    ShowActive();
    Box()->clear(); // a search that lists the whole bank and asks nothing
    Box()->setFocus();
    // Return and Enter both leave the focus in the box and show no message.
    QTest::keyClick(Box(), Qt::Key_Return);
    QTest::keyClick(Box(), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    QTest::keyClick(Box(), Qt::Key_Escape);
    // Esc, whether sent to the box or to the window, does not close the window.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowTest, AdvancedButtonSwitchesTheSixEditingControlsTogether) {
    const char* const six[] = {"去重复按钮", "重复字母表按钮", "核对按钮",
                               "录入按钮",   "题目录入编辑框", "答案录入编辑框"};
    auto* advanced = Find<QAbstractButton>("高级按钮");
    // Starting from disabled, each click flips all six controls together: on, off, on.
    for (bool expected : {true, false, true}) {
        advanced->click();
        for (const char* name : six)
            EXPECT_EQ(Find<QWidget>(name)->isEnabled(), expected) << name;
    }

    // The letter-list button alone decides.
    for (const char* name : six)
        Find<QWidget>(name)->setEnabled(false);
    Find<QWidget>("重复字母表按钮")->setEnabled(true);
    // The letter-list button is enabled while the rest are off, so the click treats the group as
    // on and turns all six off.
    advanced->click();
    for (const char* name : six)
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, PressOnTheStatusLabelOrF1ShowsTheHelp) {
    // The address of the guide installed beside the program.
    const QString guide =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/doc/zhidu/docs/使用说明.md");
    const GbkText expected =
        Gbk("软件使用说明:") + QStringToGbk(QUrl::fromLocalFile(guide).toString()) +
        Gbk("\r\n\r\n"
            "点击搜索框右侧数目标签可导入自定义题库!\r\n\r\n"
            "Tab键快速切到搜索输入框,支持语句首拼音搜索和汉字搜索!\r\n\r\n"
            "例:\"菩提本无树,明镜亦非台\"【慧能《菩提偈》,见《六祖坛经》】\r\n\r\n"
            "可以在搜索框打入\"善提本无树\"或者首拼\"STBWS\"即(善s提t本b无w树s)可得到答案.\r\n\r\n");
    ShowActive();
    auto* status = Find<QLabel>("信息透明标签");
    // Each help message consumes one scripted Ok.
    dialogs_.messageAnswers = {msgbox::Result::Ok, msgbox::Result::Ok, msgbox::Result::Ok};
    QTest::mouseClick(status, Qt::LeftButton);
    // The help does not depend on what the status label currently says.
    status->setText(Q("成功添加123")); // whatever a command wrote there
    QTest::mouseClick(status, Qt::LeftButton);
    QTest::mouseClick(status, Qt::RightButton);
    QTest::keyClick(Box(), Qt::Key_F1);
    // F1 shows this help instead of starting Qt's What's This mode.
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());

    ASSERT_EQ(dialogs_.messages.size(), 3u);
    for (const auto& message : dialogs_.messages) {
        EXPECT_EQ(test::Utf8(message.text), test::Utf8(expected));
        // Every help message is system-modal with an information icon and carries the same text
        // and caption.
        EXPECT_EQ(message.style, Style::SystemModal | Icon::Information);
        EXPECT_EQ(message.caption, Gbk("作者及软件更新:见") + QStringToGbk(guide));
    }
}

TEST_F(MainWindowTest, RightPressShowsTheMenuAfterStandardizingTheSearchTextAndKeepsTheSelection) {
    ShowActive();
    List()->SetSelection(5);
    Box()->setText(Q("ab c，《红楼梦》"));
    QStringList items;
    QString title;
    OnPopup([&](QMenu* menu) {
        title = menu->title();
        for (QAction* action : menu->actions())
            items << action->text();
    });
    // The press lands on row 8 while row 5 is selected; the selection must stay on row 5.
    QTest::mousePress(List()->viewport(), Qt::RightButton, {},
                      List()->visualRect(List()->model()->index(8, 0)).center());

    EXPECT_EQ(title, Q("列表框菜单"));
    // The six list commands and the start option, then (after a separator) the screen and clipboard
    // answers, the global keys and where else an answer is told.
    EXPECT_EQ(items,
              Q("记录题目 记录错误 修改题目 删除重复 删除题目 全部删除 启动时载入上次的题库 - 屏幕取题(F2) "
                "再取一次(F3) "
                "监视剪贴板 窗口置顶 跟随题目 全局快捷键 全局快捷键设置... 通知答案 托盘图标")
                  .split(' ')
                  .replaceInStrings(QStringLiteral("-"), QString()));
    // Standardizing drops the spaces, upper-cases the letters, and turns "，" into "," and 《》 into
    // <>.
    EXPECT_EQ(Box()->text(), Q("ABC,<红楼梦>"));
    EXPECT_EQ(List()->Selection(), 5);

    // On an empty list too.
    List()->Items().ListBoxClear();
    Box()->setText(Q("x y"));
    bool shown = false;
    OnPopup([&](QMenu*) { shown = true; });
    // The press falls on an empty list, and the menu opens anyway and still standardizes "x y" to
    // "XY".
    QTest::mousePress(List()->viewport(), Qt::RightButton, {}, QPoint(10, 100));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Box()->text(), Q("XY"));
}

TEST_F(MainWindowTest, DoubleClickEmptiesTheSearchBoxAndNothingElse) {
    ShowActive();
    const QString caption = window_->windowTitle();
    // Clearing the box by double-click starts no search: the list, the count and the title stay as
    // they were.
    QTest::mouseDClick(Box(), Qt::LeftButton);
    EXPECT_EQ(Box()->text(), QString());
    EXPECT_EQ(List()->Items().ListBoxCount(), 3400);
    EXPECT_EQ(TextOf("透明标签1"), Q("总共3400道"));
    EXPECT_EQ(window_->windowTitle(), caption);
}

TEST_F(MainWindowTest, ListAndBrowserBoxTakeTurnsInFront) {
    auto* browser = Find<QWidget>("超文本浏览框1");
    // The list and the browser box share one place in the window, and each call raises one above
    // the other.
    window_->BringBrowserToFront();
    EXPECT_TRUE(InFrontOf(browser, List()));
    window_->BringListToFront();
    EXPECT_TRUE(InFrontOf(List(), browser));
}

} // namespace
} // namespace zhidu
