// Enter in the search box, through the real window.
#include "tests/support/window_fixture.h"
#include "ui/browser_box.h"
#include "ui/hit_list.h"
#include "ui/hit_list_delegate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace zhidu {
namespace {

using msgbox::Icon;
using msgbox::Style;
using test::Gbk;
using test::Q;

class SearchCommandTest : public test::WindowTest {
  protected:
    void UseBanks(const TextList& main, const TextList& check) {
        store_.mainBank.Assign(main);
        store_.checkBank.Assign(check);
    }
};

TEST_F(SearchCommandTest, WritesTheStandardFormBackIntoTheBox) {
    dialogs_.messageAnswers = {msgbox::Result::No, msgbox::Result::No};
    Search("abc");
    EXPECT_EQ(Box()->text(), Q("ABC"));
    Search("《红楼梦》");
    EXPECT_EQ(Box()->text(), Q("<红楼梦>"));
    EXPECT_EQ(window_->Caption(), Gbk("知渡[发布于榕溪软件站][纯人工核对录入]"));
}

TEST_F(SearchCommandTest, InitialsInAnyCaseOrWidthFindTheSameLines) {
    Search("STBWS");
    const TextList upper = Rows();
    ASSERT_FALSE(upper.empty());
    Search("stbws");
    EXPECT_EQ(Rows(), upper);
    Search("ｓｔｂｗｓ");
    EXPECT_EQ(Rows(), upper);
    EXPECT_EQ(Count(), Q("总共%1道").arg(upper.size()));
    Search("善提本无树");
    EXPECT_FALSE(Rows().empty());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(SearchCommandTest, BothTestsBothBanksAndTheFilter) {
    UseBanks({Gbk("中国【ZG】"), Gbk("天下【无双】")}, {Gbk("中国【ZG】"), Gbk("天【zg】")});
    Search("zg");
    // 中国【ZG】 passes both tests, so each bank lists it twice; the rows sort by pinyin.
    EXPECT_EQ(Rows(), (TextList{Gbk("(QQvu)天【zg】"), Gbk("(QQvu)中国【ZG】"), Gbk("(QQvu)中国【ZG】"),
                                Gbk("中国【ZG】"), Gbk("中国【ZG】")}));
    Find<QRadioButton>("单选框1")->setChecked(true);
    Search("zg");
    EXPECT_EQ(Rows(), (TextList{Gbk("(QQVU)天【ZG】"), Gbk("(QQVU)中国【ZG】"), Gbk("中国【ZG】")}));
    EXPECT_EQ(Count(), Q("总共3道"));
}

// The drawn rows mark what matched: the characters found by text, the characters whose initials
// spelled the search, and both in a line listed twice. The texts themselves stay as they were.
TEST_F(SearchCommandTest, RowsMarkTheMatchedCharacters) {
    UseBanks({Gbk("中国【ZG】"), Gbk("你好【世界】"), Gbk("善提本无树【菩提本无树】")}, {Gbk("战鼓【ZG】")});
    using Marks = std::vector<std::pair<int, int>>;
    Search("世界");
    ASSERT_EQ(Rows(), TextList{Gbk("你好【世界】")});
    EXPECT_EQ(List()->MarkedCharacters(0), (Marks{{3, 2}})); // text hit
    Search("stbws");
    EXPECT_EQ(List()->MarkedCharacters(0), (Marks{{0, 5}})); // pinyin hit
    Search("ZG");
    ASSERT_EQ(Rows(), (TextList{Gbk("(QQvu)战鼓【ZG】"), Gbk("(QQvu)战鼓【ZG】"), Gbk("中国【ZG】"),
                                Gbk("中国【ZG】")}));
    for (int row = 0; row < 4; ++row) {
        const int prefix = row < 2 ? 6 : 0; // "(QQvu)" is never marked
        EXPECT_EQ(List()->MarkedCharacters(row), (Marks{{prefix, 2}, {prefix + 3, 2}})) << row;
    }

    // The mark colour reaches the screen, and only while the list shows a search's hits.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    auto markedPixels = [this] {
        const QImage image = List()->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == HitListDelegate::MarkColor();
        }
        return count;
    };
    EXPECT_GT(markedPixels(), 0);
    List()->Items().ListBoxClear(); // as every command that fills the list anew
    List()->Items().ListBoxAddMany({Gbk("中国【ZG】")});
    EXPECT_TRUE(List()->MarkedCharacters(0).empty());
    EXPECT_EQ(markedPixels(), 0);
}

TEST_F(SearchCommandTest, NoHitBringsTheBrowserForwardAndOffersAWebSearch) {
    dialogs_.messageAnswers = {msgbox::Result::No};
    Search("QQQQZZZ");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Count(), Q("总共0道"));
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].style, Style::YesNo | Icon::Stop | Style::SystemModal);
    EXPECT_EQ(dialogs_.messages[0].text, Gbk("是否使用百度搜索答案"));
    EXPECT_TRUE(InFrontOf(Find<QWidget>("超文本浏览框1"), List()));
    Search(""); // the next search brings the list back
    EXPECT_TRUE(InFrontOf(List(), Find<QWidget>("超文本浏览框1")));
}

TEST_F(SearchCommandTest, AnEmptyBoxListsTheMainBankOnly) {
    Search("  ");
    EXPECT_EQ(List()->Items().ListBoxCount(), 3400);
    EXPECT_EQ(Count(), Q("总共3400道"));
    UseBanks({}, {Gbk("中国【ZG】")});
    Search("");
    EXPECT_EQ(Count(), Q("总共0道"));
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(InFrontOf(List(), Find<QWidget>("超文本浏览框1")));
}

TEST_F(SearchCommandTest, KeysOtherThanEnterDoNothing) {
    Box()->setText(Q("abc"));
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F1, Qt::Key_A}) {
        QTest::keyClick(Box(), key);
    }
    EXPECT_EQ(List()->Items().ListBoxCount(), 3400);
    EXPECT_EQ(Count(), Q("总共3400道"));
    dialogs_.messageAnswers = {msgbox::Result::No};
    QTest::keyClick(Box(), Qt::Key_Enter); // the keypad's Enter is Enter too
    EXPECT_NE(List()->Items().ListBoxCount(), 3400);
}

} // namespace
} // namespace zhidu
