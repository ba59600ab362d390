/*
 * Tests HitListModel, the sorted model behind the hit list. Each add returns the row where the
 * text landed under a collation that puts punctuation first, then digits, then Chinese by pinyin,
 * then Latin letters, ignoring case and full width; texts equal under it keep their order of
 * arrival. The index-based ListBox services answer false or an empty string for rows out of range.
 * The Qt model side decodes the stored GBK text for display only. Bulk adding is checked against
 * adding one by one, and a large bulk add against itself under different WorkSplitOverride
 * settings of cores and thread start.
 */
#include "ui/hit_list_model.h"

#include "bank/embedded_banks.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/window_fixture.h"
#include "text/work_parts.h"

#include <gtest/gtest.h>

#include <random>

namespace zhidu {
namespace {

using test::Gbk;

// Converts each row to UTF-8 so that vector comparisons print readable text on failure.
std::vector<std::string> Texts(const HitListModel& model) {
    std::vector<std::string> texts;
    for (int i = 0; i < model.ListBoxCount(); ++i)
        texts.push_back(test::Utf8(model.ListBoxGetText(i)));
    return texts;
}

class HitListModelTest : public ::testing::Test {
  protected:
    // test::WindowApp runs for each test, after model_ is already built, since members are
    // initialised before the constructor body.
    HitListModelTest() { test::WindowApp(); }
    HitListModel model_;
};

TEST_F(HitListModelTest, AddReturnsTheSortedPlace) {
    // Trace: "b" alone goes to 0; "A" sorts before "b" ignoring case, so it also goes to 0 and "b"
    // moves to 1; "c" goes after both, at 2.
    EXPECT_EQ(model_.ListBoxAdd("b"), 0);
    EXPECT_EQ(model_.ListBoxAdd("A"), 0);
    EXPECT_EQ(model_.ListBoxAdd("c"), 2);
    EXPECT_EQ(Texts(model_), (std::vector<std::string>{"A", "b", "c"}));

    HitListModel pair;
    // Whole strings are compared: "AB" goes before "BC" on its first letter.
    EXPECT_EQ(pair.ListBoxAdd("BC"), 0);
    EXPECT_EQ(pair.ListBoxAdd("AB"), 0);
    EXPECT_EQ(Texts(pair), (std::vector<std::string>{"AB", "BC"}));
}

TEST_F(HitListModelTest, OrdersPunctuationDigitsChineseByPinyinThenLatinIgnoringCaseAndWidth) {
    // Expected order: the two lines led by punctuation, then digits, then Chinese by pinyin (阿 a,
    // 八 ba, 床 chuang, 中 zhong), and only then Latin, so 中国 comes before Apple.
    for (const char* text : {"z", "中国", "阿姨", "Apple", "123", "八", "<静夜思>", "(QQvu)床前", "床前"})
        model_.ListBoxAdd(Gbk(text));
    EXPECT_EQ(Texts(model_), (std::vector<std::string>{"(QQvu)床前", "<静夜思>", "123", "阿姨", "八", "床前",
                                                       "中国", "Apple", "z"}));

    // Equal under the collation (case, full width): each new one goes after those already there.
    HitListModel equal;
    // Trace: ｂ alone at 0; B equals it, so goes after it at 1; b equals both, so goes at 2; a
    // sorts before all of them, at 0.
    EXPECT_EQ(equal.ListBoxAdd(Gbk("ｂ")), 0);
    EXPECT_EQ(equal.ListBoxAdd("B"), 1);
    EXPECT_EQ(equal.ListBoxAdd("b"), 2);
    EXPECT_EQ(equal.ListBoxAdd("a"), 0);
    EXPECT_EQ(Texts(equal), (std::vector<std::string>{"a", "ｂ", "B", "b"}));
}

TEST_F(HitListModelTest, ServicesOnValidAndInvalidIndexes) {
    for (const char* text : {"b", "A", "c"})
        model_.ListBoxAdd(text);

    // SetText replaces the text in place without sorting again: "z" stays at row 0 although it
    // would sort last.
    EXPECT_TRUE(model_.ListBoxSetText(0, "z")); // keeps its place
    EXPECT_EQ(Texts(model_), (std::vector<std::string>{"z", "b", "c"}));
    // Setting the text the row already holds still counts as success.
    EXPECT_TRUE(model_.ListBoxSetText(0, "z"));
    // An index equal to the count (3) and a negative one are both rejected.
    EXPECT_FALSE(model_.ListBoxSetText(3, "x"));
    EXPECT_FALSE(model_.ListBoxSetText(-1, "x"));

    // Out-of-range reads give an empty string rather than failing.
    EXPECT_EQ(model_.ListBoxGetText(5), "");
    EXPECT_EQ(model_.ListBoxGetText(-1), "");
    EXPECT_FALSE(model_.ListBoxDelete(-1));
    EXPECT_FALSE(model_.ListBoxDelete(3));
    // Deleting row 1 removes "b", and "c" moves up to row 1.
    EXPECT_TRUE(model_.ListBoxDelete(1));
    EXPECT_EQ(Texts(model_), (std::vector<std::string>{"z", "c"}));
    EXPECT_EQ(model_.ListBoxCount(), 2);

    model_.ListBoxClear();
    EXPECT_EQ(model_.ListBoxCount(), 0);
    // The Qt side, rowCount, agrees with ListBoxCount after a clear.
    EXPECT_EQ(model_.rowCount(), 0);
}

TEST_F(HitListModelTest, DisplaysTheGbkTextAsUnicode) {
    model_.ListBoxAdd(Gbk("床前明月光【疑是地上霜】"));
    // The stored bytes are GBK; DisplayRole decodes them to Unicode, compared here with a QString
    // built from a UTF-8 literal.
    EXPECT_EQ(model_.data(model_.index(0), Qt::DisplayRole).toString(), test::Q("床前明月光【疑是地上霜】"));
    // The model gives no edit data for its rows.
    EXPECT_FALSE(model_.data(model_.index(0), Qt::EditRole).isValid());
}

// Bulk adding must list exactly what adding one by one lists, equal items included.
TEST_F(HitListModelTest, AddManyMatchesAddingOneByOne) {
    TextList lines = SplitText(DefaultBank(), "\r\n");
    // The first 600 lines of the built-in bank.
    lines.resize(600);
    // A fixed seed makes the duplicates and the shuffle the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i)
        lines.push_back(lines[rng() % lines.size()]); // duplicates
    // Edge cases: three texts equal under case and width, an empty line and a line led by
    // punctuation.
    lines.insert(lines.end(), {"b", "B", Gbk("Ｂ"), "", "(QQvu)x"});
    std::shuffle(lines.begin(), lines.end(), rng);

    HitListModel oneByOne;
    for (const GbkText& line : lines)
        oneByOne.ListBoxAdd(line);
    model_.ListBoxAddMany(lines);
    ASSERT_EQ(model_.ListBoxCount(), oneByOne.ListBoxCount());
    // ASSERT stops at the first differing row and prints its index.
    for (int i = 0; i < model_.ListBoxCount(); ++i)
        ASSERT_EQ(model_.ListBoxGetText(i), oneByOne.ListBoxGetText(i)) << i;

    // Into a list that is not empty.
    model_.ListBoxAddMany({"b", "a"});
    oneByOne.ListBoxAdd("b");
    oneByOne.ListBoxAdd("a");
    for (int i = 0; i < model_.ListBoxCount(); ++i)
        ASSERT_EQ(model_.ListBoxGetText(i), oneByOne.ListBoxGetText(i)) << i;
}

// A list large enough to be sorted in shares on several cores comes out the same as sorted whole,
// also when no thread can start and the shares are sorted one after the other.
TEST_F(HitListModelTest, LargeListSortsAlikeInSharesOrWhole) {
    const TextList bank = SplitText(DefaultBank(), "\r\n");
    std::mt19937 rng(11);
    TextList lines;
    for (int i = 0; i < 30000; ++i)
        lines.push_back(bank[rng() % bank.size()]);
    std::vector<TextList> sorted;
    // Three runs: one core, four cores with threads, and four cores where no thread can start, so
    // the shares are sorted one after another.
    for (const auto& [cores, threadsStart] :
         {std::pair{1u, true}, std::pair{4u, true}, std::pair{4u, false}}) {
        // The override is alive for the whole loop body, so this model's ListBoxAddMany runs under
        // its setting.
        const WorkSplitOverride split(cores, threadsStart);
        HitListModel model;
        model.ListBoxAddMany(lines);
        // emplace_back returns a reference to the new slot, which is filled in place.
        TextList& texts = sorted.emplace_back();
        for (int i = 0; i < model.ListBoxCount(); ++i)
            texts.push_back(model.ListBoxGetText(i));
    }
    // The first run kept every line, none lost or doubled; the other runs must then match it row
    // for row.
    ASSERT_EQ(sorted[0].size(), lines.size());
    EXPECT_EQ(sorted[1], sorted[0]);
    EXPECT_EQ(sorted[2], sorted[0]);
}

} // namespace
} // namespace zhidu
