/*
 * Tests the window's browser box. Offering a web search and answering Yes puts the search text's
 * bytes into the query, each as a percent escape. Answering No loads nothing and keeps the box in
 * front. A link that asks for a new window loads its page into the same view. Message boxes are
 * stubbed through queued answers in dialogs_, and each box shown is recorded.
 */
#include "tests/support/temp_dir.h"
#include "tests/support/window_fixture.h"
#include "ui/browser_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace zhidu {
namespace {

using msgbox::Icon;
using msgbox::Style;
using test::Gbk;
using test::Q;

class BrowserBoxTest : public test::WindowTest {
  protected:
    BrowserBox* Box() const { return Find<BrowserBox>("超文本浏览框1"); }
    // Null while the box has made no web view; the No case checks that no view exists without a
    // page.
    QWebEngineView* View() const { return qobject_cast<QWebEngineView*>(Box()->View()); }

    // Loads `address` into the box and waits for the page.
    bool LoadAndWait(const GbkText& address) {
        // The view exists only once an address is set, so it is looked up afterwards. False means
        // there is no view, or no load finished within 20 seconds.
        Box()->SetAddress(address);
        if (View() == nullptr) return false;
        QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
        return loaded.wait(20000);
    }
};

TEST_F(BrowserBoxTest, YesSearchesTheWebForTheBytesOfTheSearchText) {
    struct Row {
        const char* name;
        GbkText searchText;
        const char* query;
    };
    // Worked numbers: each byte becomes % and two uppercase hex digits. So "AB" gives %41%42, the
    // tab byte 9 gives %09 with a leading zero, the character gives one escape per byte, and an
    // empty box gives an empty word.
    const Row rows[] = {
        {"letters", "AB", "%41%42"},
        {"a Chinese character", Gbk("中"), "%D6%D0"},
        {"an empty box", "", ""},
        {"a byte below 16", "\t", "%09"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Find<QLineEdit>("搜索编辑框")->setText(GbkToQString(row.searchText));
        dialogs_.messageAnswers.push_back(msgbox::Result::Yes);
        window_->OfferWebSearch();
        EXPECT_EQ(Box()->Address(), std::string("https://www.baidu.com/baidu?word=") + row.query);
        ASSERT_NE(View(), nullptr);
        // The web view fills the whole box.
        EXPECT_EQ(View()->geometry(), Box()->rect());
    }
    // One message box per offer, four in all; only the first is checked for text, caption and
    // style.
    ASSERT_EQ(dialogs_.messages.size(), 4u);
    EXPECT_EQ(dialogs_.messages[0].text, Gbk("是否使用百度搜索答案"));
    EXPECT_EQ(dialogs_.messages[0].caption, Gbk("未找到答案"));
    EXPECT_EQ(dialogs_.messages[0].style, Style::YesNo | Icon::Stop | Style::SystemModal);
}

TEST_F(BrowserBoxTest, NoLoadsNothingAndLeavesTheBoxInFront) {
    // The box is brought to front first, so the check below shows that No leaves it there.
    window_->BringBrowserToFront();
    dialogs_.messageAnswers.push_back(msgbox::Result::No);
    window_->OfferWebSearch();
    EXPECT_EQ(Box()->Address(), "");
    EXPECT_EQ(View(), nullptr) << "no web engine without a page to show";
    EXPECT_TRUE(InFrontOf(Box(), Find<QWidget>("列表框1")));
}

// A link that asks for a new window opens its page in the box itself; no window is added.
TEST_F(BrowserBoxTest, NewWindowRequestLoadsThePageInTheBox) {
    test::TempDir folder;
    folder.Write("second.html", "<html><body>second</body></html>");
    const auto first =
        folder.Write("first.html", "<html><body style='margin:0'><a href='second.html' target='_blank' "
                                   "style='display:block;width:100%;height:300px'>open</a></body></html>");
    window_->show();
    window_->BringBrowserToFront();
    ASSERT_TRUE(LoadAndWait("file://" + first.string()));
    QWebEnginePage* page = View()->page();
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();

    QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
    // Mouse events go to the view's focus proxy when it has one, or else to the view itself.
    QWidget* surface = View()->focusProxy() ? View()->focusProxy() : View();
    QTest::mouseMove(surface, QPoint(100, 50));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_TRUE(loaded.wait(20000));

    EXPECT_TRUE(View()->url().toString().endsWith(Q("second.html")))
        << View()->url().toString().toStdString();
    // The same page object loaded the second file, and the count of top-level widgets is
    // unchanged.
    EXPECT_EQ(View()->page(), page);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

} // namespace
} // namespace zhidu
