// The duplicate statistics, the jump prompt and the batch review, through the real window.
#include "tests/ui/command_fixture.h"
#include "tests/ui/read_only_file.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using msgbox::Style;
using test::Gbk;
using test::Q;

// Fixture with editing turned on and a six-line main bank, plus helpers that queue the scripted
// dialog answers before clicking the statistics button or the letter-list button.
class DuplicateReviewTest : public test::CommandTest {
  protected:
    DuplicateReviewTest() {
        EnableEditing();
        // Pinyin keys AB, CD, AB, EF, CD, AB; the last line is not in standard form.
        store_.mainBank.Assign({Gbk("安邦【1】"), Gbk("从大【2】"), Gbk("爱本【3】"), Gbk("饿饭【4】"),
                                Gbk("出动【5】"), Gbk("安， 边【6】")});
        store_.checkBank.Clear(); // searches then list these lines alone
    }

    // The answer is queued before the click because the yes/no question is asked during it. Yes
    // writes both report files; No writes nothing but still sets the status and, once a list is
    // loaded, offers the jump prompt.
    void Statistics(msgbox::Result answer) {
        dialogs_.messageAnswers.push_back(answer);
        Click("去重复按钮");
    }
    // The statistics declined, then `typed` in the jump prompt.
    void Jump(const char* typed) {
        // The typed text is queued first so that the jump prompt following the declined statistics
        // finds it.
        dialogs_.inputAnswers.push_back(GbkText(typed));
        Statistics(msgbox::Result::No);
    }
    // When no review is under way, the letter-list click opens the file dialog, which is answered
    // here with the freshly written list.
    void LoadList(std::string_view bytes) {
        dialogs_.openAnswers.push_back(WriteFile("list.txt", bytes));
        Step();
    }
    void Step() { Click("重复字母表按钮"); }
};

// CD is written first because its last line is the fifth, ahead of AB's last line, the sixth. The
// off-standard line appears normalised in the report, while the bank line stays unchanged.
TEST_F(DuplicateReviewTest, StatisticsWriteTheGroupsInTheOrderOfTheLastOccurrence) {
    Statistics(msgbox::Result::Yes);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, Gbk("是否统计全部重复题目"));
    EXPECT_EQ(dialogs_.messages[0].style, Style::YesNo | Style::SystemModal);
    EXPECT_EQ(dialogs_.messages[0].caption, Gbk("信息："));
    EXPECT_EQ(RunFile(texts::kLetterListFile), Gbk("CD\r\nAB\r\n重复题目字母[2]个"));
    EXPECT_EQ(
        RunFile(texts::kDuplicateTextFile),
        Gbk("CD\r\n从大【2】\r\n出动【5】\r\nAB\r\n安邦【1】\r\n爱本【3】\r\n安,边【6】\r\n重复题目[2]道"));
    EXPECT_EQ(Status(), Q("已经完成统计"));
    EXPECT_TRUE(dialogs_.inputs.empty()); // no list loaded, no jump offered
    EXPECT_EQ(store_.mainBank.Line(5), Gbk("安， 边【6】"));
}

// With no key repeated, both reports are still written, each holding only its count line.
TEST_F(DuplicateReviewTest, NoRepeatedKeyGivesCountsOfZero) {
    store_.mainBank.Assign({Gbk("安邦【1】"), Gbk("从大【2】")});
    Statistics(msgbox::Result::Yes);
    EXPECT_EQ(RunFile(texts::kLetterListFile), Gbk("重复题目字母[0]个"));
    EXPECT_EQ(RunFile(texts::kDuplicateTextFile), Gbk("重复题目[0]道"));
}

// The old letter list must survive: No writes nothing, and the jump prompt is answered with a
// cancel.
TEST_F(DuplicateReviewTest, AnsweringNoLeavesTheFilesButStillReportsAndOffersTheJump) {
    WriteFile(test::Utf8(texts::kLetterListFile), "old");
    LoadList("AB\r\nCD\r\n");
    dialogs_.inputAnswers = {std::nullopt};
    Statistics(msgbox::Result::No);
    EXPECT_EQ(RunFile(texts::kLetterListFile), "old");
    EXPECT_EQ(RunFile(texts::kDuplicateTextFile), std::nullopt);
    EXPECT_EQ(Status(), Q("已经完成统计"));
    ASSERT_EQ(dialogs_.inputs.size(), 1u);
    EXPECT_EQ(dialogs_.inputs[0].prompt, Gbk("重复字母表位置跳转"));
    EXPECT_EQ(store_.batchPosition, 1); // a cancel keeps the position
}

TEST_F(DuplicateReviewTest, UnwritableReportsAreReportedAsNotSaved) {
    // A run directory that does not exist makes the report writes fail.
    store_.runDirectory = RunDirectory() + "missing/";
    Statistics(msgbox::Result::Yes);
    EXPECT_TRUE(Numbered(Status(), "保存失败"));
}

TEST_F(DuplicateReviewTest, AListIsReviewedClickByClick) {
    Search("");
    LoadList("AB\r\nCD\r\nEF\r\n");
    ASSERT_EQ(dialogs_.openDialogs.size(), 1u);
    EXPECT_EQ(dialogs_.openDialogs[0].fileName, "*.Txt");
    EXPECT_EQ(Status(), Q("需处理3个"));
    EXPECT_EQ(Box()->text(), QString()); // the loading click searches nothing
    // These are still the six rows of the earlier empty search.
    EXPECT_EQ(Rows().size(), 6u);

    const struct {
        const char* item;
        std::size_t hits;
    } steps[] = {{"AB", 3}, {"CD", 2}, {"EF", 1}};
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Box()->text(), Q(steps[i].item));
        EXPECT_EQ(Status(), Q("正在处理%1个").arg(i + 1));
        EXPECT_EQ(Rows().size(), steps[i].hits);
    }
    EXPECT_EQ(store_.batchActive, BatchState::Idle);
    dialogs_.openAnswers = {std::nullopt}; // the next click loads a list again
    Step();
    EXPECT_EQ(dialogs_.openDialogs.size(), 2u);
    // The cancelled dialog leaves no list, yet the status keeps the last progress shown.
    EXPECT_TRUE(store_.batchList.empty());
    EXPECT_EQ(Status(), Q("正在处理3个"));
}

// One item with no line end, in a file that cannot be written: it is still read, and a single
// click reviews it and ends the review.
TEST_F(DuplicateReviewTest, AReadOnlyOneItemListIsLoadedThenSearchedOnce) {
    const GbkText list = WriteFile("one.txt", "CD");
    const test::ReadOnlyFile readOnly(test::Utf8(list));
    ASSERT_TRUE(readOnly.Unwritable());
    dialogs_.openAnswers = {list};
    Step();
    EXPECT_EQ(Status(), Q("需处理1个"));
    Step();
    EXPECT_EQ(Box()->text(), Q("CD"));
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(store_.batchActive, BatchState::Idle);
}

TEST_F(DuplicateReviewTest, TheLetterListEndsWithItsCountLine) {
    Statistics(msgbox::Result::Yes);
    // The letter list has three lines including its count line, so that count line is reviewed as
    // an item too.
    dialogs_.openAnswers = {RunDirectory() + GbkText(texts::kLetterListFile)};
    Step();
    EXPECT_EQ(Status(), Q("需处理3个"));
    Step();
    Step();
    EXPECT_EQ(Box()->text(), Q("AB"));
    dialogs_.messageAnswers = {msgbox::Result::No}; // the web-search offer
    Step();
    // Searching the count line finds nothing, which brings up the web-search question answered No
    // above.
    EXPECT_EQ(Box()->text(), Q("重复题目字母[2]个"));
    EXPECT_EQ(Status(), Q("正在处理3个"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(dialogs_.messages.back().text, Gbk("是否使用百度搜索答案"));
}

TEST_F(DuplicateReviewTest, AnEmptyItemListsTheWholeBank) {
    // The empty second item searches the empty text, which lists all six lines.
    LoadList("AB\r\n\r\nCD\r\n");
    Step();
    Step();
    EXPECT_EQ(Box()->text(), QString());
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_EQ(Count(), Q("总共6道"));
}

TEST_F(DuplicateReviewTest, JumpsSetTheNextItem) {
    // With five items, "9" lies past the end, so the click changes nothing and the statistics
    // status stays; "0" and text that is no number lead back to the first item; "5" reaches the
    // last item, which ends the review.
    const struct {
        const char* typed;
        const char* next; // nullptr: the click does nothing
        int position;
        BatchState stateAfter;
    } rows[] = {{"2", "CD", 2, BatchState::Reviewing},
                {"5", "C", 5, BatchState::Idle},
                {"9", nullptr, 0, BatchState::Reviewing},
                {"0", "AB", 1, BatchState::Reviewing},
                {"abc", "AB", 1, BatchState::Reviewing}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Idle makes the next click load the list anew instead of continuing the previous row's
        // review.
        store_.batchActive = BatchState::Idle;
        LoadList("AB\r\nCD\r\nEF\r\nA\r\nC\r\n");
        Step();
        // This marker shows whether the following click changed the box.
        Box()->setText(Q("before"));
        Jump(row.typed);
        Step();
        if (row.next == nullptr) {
            EXPECT_EQ(Box()->text(), Q("before"));
            EXPECT_EQ(Status(), Q("已经完成统计"));
        } else {
            EXPECT_EQ(Box()->text(), Q(row.next));
            EXPECT_EQ(Status(), Q("正在处理%1个").arg(row.position));
        }
        EXPECT_EQ(store_.batchActive, row.stateAfter);
    }
}

TEST_F(DuplicateReviewTest, AJumpAfterTheReviewEndedHasNoEffect) {
    LoadList("AB\r\nCD\r\n");
    Step();
    Step();
    ASSERT_EQ(store_.batchActive, BatchState::Idle);
    Jump("2"); // still offered: the old list is kept
    EXPECT_EQ(dialogs_.inputs.size(), 1u);
    LoadList("EF\r\nAB\r\n");
    // Being Idle, this click loads the new list; the earlier jump to 2 is not applied, so the
    // review starts at EF.
    Step();
    EXPECT_EQ(Box()->text(), Q("EF"));
    EXPECT_EQ(Status(), Q("正在处理1个"));
}

} // namespace
} // namespace zhidu
