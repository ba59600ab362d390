// The hit list, its popup menu and the save button, through the real window.
#include "tests/ui/command_fixture.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

// Adds a reader for the saved bank file in the run directory; the tests compare it with
// std::nullopt to show that nothing was written, and with an empty string to show that an empty
// bank was written.
class ListCommandsTest : public test::CommandTest {
  protected:
    std::optional<std::string> SavedBank() const { return RunFile(texts::kSavedBankFile); }
};

// The caption shows the text between 【 and 】 of the clicked line, and the search box takes the
// whole line.
TEST_F(ListCommandsTest, SelectingALineShowsItsAnswerAndPutsItIntoTheSearchBox) {
    // The second line has an empty bracket pair, so clicking it after the first proves that the
    // caption is rewritten to a bare "答案:" rather than kept from the earlier click.
    UseBank({Gbk("床前明月光【李白《静夜思》】"), Gbk("问【】")});
    ClickRow(RowOf(Gbk("床前明月光【李白《静夜思》】")));
    EXPECT_EQ(test::Utf8(window_->Caption()), "答案:李白《静夜思》");
    EXPECT_EQ(Box()->text(), Q("床前明月光【李白《静夜思》】"));
    ClickRow(RowOf(Gbk("问【】")));
    EXPECT_EQ(test::Utf8(window_->Caption()), "答案:");
}

TEST_F(ListCommandsTest, DoubleClickDeletesTheLineFromListAndBankAndSaves) {
    UseBank({Gbk("甲【1】"), Gbk("乙【2】"), Gbk("丙【3】")});
    // Deleting the middle line checks that the list, the bank, the count and the file all agree on
    // the two lines that remain.
    DoubleClickRow(RowOf(Gbk("乙【2】")));
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(store_.mainBank.Lines(), (TextList{Gbk("甲【1】"), Gbk("丙【3】")}));
    EXPECT_EQ(Count(), Q("总共2个"));
    // The bank is saved at once, in bank order, with "\r\n" after every line, the last included.
    EXPECT_EQ(SavedBank(), Gbk("甲【1】\r\n丙【3】\r\n"));
}

// A middle double-click does nothing; a right one is two right presses, each opening the menu.
TEST_F(ListCommandsTest, OnlyTheLeftButtonsDoubleClickDeletes) {
    UseBank({Gbk("甲【1】"), Gbk("乙【2】"), Gbk("丙【3】")});
    auto* menu = Find<QMenu>("列表框菜单");
    int menusShown = 0;
    // Counts each showing of the menu and closes it through a queued call, so the close runs after
    // the menu is actually up and the test carries on.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        ++menusShown;
        QMetaObject::invokeMethod(
            menu, [menu] { menu->close(); }, Qt::QueuedConnection);
    });
    const QPoint at = RowCentre(RowOf(Gbk("乙【2】")));
    // Each button gets the press, double-click and release events that a real double-click
    // produces, so any handler that reacts to a double-click of that button is reached.
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(List()->viewport(), button, {}, at);
        QTest::mouseDClick(List()->viewport(), button, {}, at);
        QTest::mouseRelease(List()->viewport(), button, {}, at);
        EXPECT_EQ(Rows().size(), 3u) << button;
        EXPECT_EQ(store_.mainBank.Size(), 3u) << button;
        EXPECT_EQ(SavedBank(), std::nullopt) << button;
    }
    // Both showings come from the right button; the middle presses open no menu.
    EXPECT_EQ(menusShown, 2);

    // The row and the bank were untouched by the other buttons, so a left double-click on the same
    // row still deletes and saves.
    DoubleClickRow(RowOf(Gbk("乙【2】")));
    EXPECT_EQ(store_.mainBank.Lines(), (TextList{Gbk("甲【1】"), Gbk("丙【3】")}));
    EXPECT_EQ(SavedBank(), Gbk("甲【1】\r\n丙【3】\r\n"));
}

TEST_F(ListCommandsTest, DeletingASecondBankItemLeavesTheMainBankButSaves) {
    // The same line sits in both banks, so the search lists it twice, and the copy from the second
    // bank carries the "(QQvu)" prefix.
    store_.mainBank.Assign({Gbk("中国【ZG】")});
    store_.checkBank.Assign({Gbk("中国【ZG】")});
    Search("中国");
    // Only the prefixed row goes: the main bank keeps its line, yet the file is written.
    DoubleClickRow(RowOf(Gbk("(QQvu)中国【ZG】")));
    EXPECT_EQ(Rows(), TextList{Gbk("中国【ZG】")});
    EXPECT_EQ(store_.mainBank.Lines(), TextList{Gbk("中国【ZG】")});
    EXPECT_EQ(SavedBank(), Gbk("中国【ZG】\r\n"));
}

TEST_F(ListCommandsTest, DeleteWithAnEmptySearchBoxTakesNoBankLine) {
    UseBank({Gbk("甲【1】"), Gbk("乙【2】")});
    List()->SetSelection(RowOf(Gbk("乙【2】")));
    // With the box cleared, the menu's delete drops only the selected row; the bank keeps both
    // lines, the count still reads 2, and the unchanged bank is written anyway.
    Box()->clear();
    ChooseFromMenu("删除题目");
    EXPECT_EQ(Rows(), TextList{Gbk("甲【1】")});
    EXPECT_EQ(store_.mainBank.Size(), 2u);
    EXPECT_EQ(Count(), Q("总共2个"));
    EXPECT_EQ(SavedBank(), Gbk("甲【1】\r\n乙【2】\r\n"));
}

TEST_F(ListCommandsTest, ModifiedLineMovesToTheEndOfTheSavedBankAndKeepsItsListPlace) {
    // The equal line is modified, not the earlier line that contains it.
    UseBank({Gbk("甲乙【丙】"), Gbk("乙【丙】"), Gbk("丁【戊】")});
    // The search does not need to pick the earlier line that merely contains "乙【丙】"; RowOf finds
    // the exact row.
    const int row = RowOf(Gbk("乙【丙】"));
    ClickRow(row);
    Box()->setText(Q("乙 【 己 】")); // the menu takes it in standard form
    ChooseFromMenu("修改题目");
    EXPECT_TRUE(Numbered(Status(), "成功修改"));
    // The edited line stays at the same list row and stays selected, while in the file it leaves
    // its place and is appended after "丁【戊】".
    EXPECT_EQ(List()->Items().ListBoxGetText(row), Gbk("乙【己】"));
    EXPECT_EQ(List()->Selection(), row);
    EXPECT_EQ(SavedBank(), Gbk("甲乙【丙】\r\n丁【戊】\r\n乙【己】\r\n"));
}

TEST_F(ListCommandsTest, ModifyIsRefusedWithoutSelectionOrBankLineOrNewText) {
    store_.mainBank.Assign({Gbk("中国【ZG】")});
    store_.checkBank.Assign({Gbk("美国【MG】")});
    // "国" matches the main line and the prefixed second-bank line, which is why every case expects
    // two rows.
    Search("国");
    struct Row {
        const char* name;
        const char* selected; // nullptr: nothing selected
        const char* newText;
    };
    const Row rows[] = {{"no selection", nullptr, "X【Y】"},
                        {"a second-bank item", "(QQvu)美国【MG】", "X【Y】"},
                        {"an empty new text", "中国【ZG】", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // -1 clears the selection for the case without one.
        List()->SetSelection(row.selected == nullptr ? -1 : RowOf(Gbk(row.selected)));
        Box()->setText(Q(row.newText));
        ChooseFromMenu("修改题目");
        EXPECT_TRUE(Numbered(Status(), "禁止修改"));
        EXPECT_EQ(store_.mainBank.Lines(), TextList{Gbk("中国【ZG】")});
        EXPECT_EQ(Rows().size(), 2u);
    }
    // None of the three refusals writes the bank.
    EXPECT_EQ(SavedBank(), std::nullopt);
}

TEST_F(ListCommandsTest, ErrorRecordsComeNewestFirstAndNeedASelection) {
    UseBank({Gbk("甲【1】")});
    // With nothing selected, recording an error creates no file.
    ChooseFromMenu("记录错误");
    EXPECT_EQ(RunFile(texts::kErrorRecordFile), std::nullopt);
    List()->SetSelection(0);
    // Each record takes the search box text, not the selected line, and puts the newest at the
    // top, so A, B, C read back as C, B, A.
    for (const char* text : {"A", "B", "C"}) {
        Box()->setText(Q(text));
        ChooseFromMenu("记录错误");
    }
    EXPECT_EQ(RunFile(texts::kErrorRecordFile), "C\r\nB\r\nA\r\n");
}

TEST_F(ListCommandsTest, ALineHoldingALineBreakKeepsEveryRowOneLineHigh) {
    UseBank({Gbk("甲【1】")});
    // Row height of an ordinary one-line bank, used as the reference.
    const int oneLine = List()->sizeHintForRow(0);
    // The lines hold a stray byte followed by CRLF, a plain line, and a lone CR and a lone LF;
    // none of them may make its row taller.
    UseBank({"\x81\r\n" + Gbk("乙【2】"), Gbk("甲【1】"), "a\rb\nc"});
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(List()->sizeHintForRow(row), oneLine) << row;
    // The laid-out rectangle is checked too, not just the size hint.
    EXPECT_EQ(List()->visualRect(List()->model()->index(1, 0)).height(), oneLine);
}

TEST_F(ListCommandsTest, UsageRecordsOnePerPinyinKey) {
    Box()->setText(Q("床前明月光"));
    ChooseFromMenu("记录题目");
    EXPECT_TRUE(Numbered(Status(), "成功添加"));
    // The second text shares the first one's initials, so it is refused and the file keeps only
    // the first line.
    Box()->setText(Q("创钱名曰广")); // other characters, the same initials
    ChooseFromMenu("记录题目");
    EXPECT_TRUE(Numbered(Status(), "添加失败"));
    EXPECT_EQ(RunFile(texts::kUsageRecordFile), Gbk("床前明月光\r\n"));
}

TEST_F(ListCommandsTest, UnwritableRunDirectoryFailsRecordAndSaveVisibly) {
    // The run directory points into a folder that does not exist.
    store_.runDirectory = RunDirectory() + "missing/";
    Box()->setText(Q("床前明月光"));
    ChooseFromMenu("记录题目");
    EXPECT_TRUE(Numbered(Status(), "保存失败")) << "not 添加失败, which says the line is recorded already";
    Click("保存现题库按钮");
    EXPECT_TRUE(Numbered(Status(), "保存失败"));
    // Failing is all that happens: neither command creates the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
}

TEST_F(ListCommandsTest, SaveButtonWritesTheBankAndShowsNothing) {
    store_.mainBank.Assign({Gbk("甲【1】"), Gbk("乙【2】")});
    const QString before = Status();
    Click("保存现题库按钮");
    EXPECT_EQ(SavedBank(), Gbk("甲【1】\r\n乙【2】\r\n"));
    // A successful save leaves the status label as it was.
    EXPECT_EQ(Status(), before);
    store_.mainBank.Clear();
    Click("保存现题库按钮");
    // An empty bank is still written, as an empty file rather than no file.
    EXPECT_EQ(SavedBank(), "");
}

// What the import prompt leads to decides the count's word: a loaded bank is counted as a
// loading counts it, anything else as a deletion.
TEST_F(ListCommandsTest, DeleteAllListsAndCountsTheBankAsTheImportPromptLeftIt) {
    // answers are consumed in order by the message boxes that the prompt shows; chooseFile decides
    // whether the open dialog returns a freshly written file or is cancelled.
    struct Row {
        const char* name;
        std::deque<msgbox::Result> answers;
        bool chooseFile;
        std::size_t lines;
        const char* count;
    };
    // Yes then Yes with a cancelled dialog leaves the bank empty; No with a chosen file also ends
    // with 0 lines; Yes then No loads the 3400-line default bank and counts it with 道.
    const Row rows[] = {
        {"a cancelled file dialog", {msgbox::Result::Yes, msgbox::Result::Yes}, false, 0, "总共0个"},
        {"symbol processing", {msgbox::Result::No}, true, 0, "总共0个"},
        {"the default bank loaded", {msgbox::Result::Yes, msgbox::Result::No}, false, 3400, "总共3400道"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs_.messageAnswers = row.answers;
        dialogs_.openAnswers = {row.chooseFile ? std::optional(WriteFile("input.txt", "a\r\n"))
                                               : std::nullopt};
        ChooseFromMenu("全部删除");
        EXPECT_EQ(store_.mainBank.Size(), row.lines);
        EXPECT_EQ(Rows().size(), row.lines);
        EXPECT_EQ(Count(), Q(row.count));
        // Clears an answer the row left unused so it cannot reach the next row's dialog.
        dialogs_.openAnswers.clear();
    }
    EXPECT_EQ(SavedBank(), std::nullopt); // saved only by the next save
}

TEST_F(ListCommandsTest, DeleteDuplicatesKeepsFirstLinesRelistsAndDoesNotSave) {
    struct Row {
        const char* name;
        TextList bank, kept;
    };
    // A later line is dropped when it equals an earlier one or is contained in one; an earlier
    // line contained in a later one is kept along with it.
    const Row rows[] = {
        {"equal lines", {Gbk("甲【1】"), Gbk("乙【2】"), Gbk("甲【1】")}, {Gbk("甲【1】"), Gbk("乙【2】")}},
        {"a part of an earlier line", {Gbk("甲乙【1】"), Gbk("乙【1】")}, {Gbk("甲乙【1】")}},
        {"a line containing an earlier one",
         {Gbk("乙【1】"), Gbk("甲乙【1】")},
         {Gbk("乙【1】"), Gbk("甲乙【1】")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store_.mainBank.Assign(row.bank);
        Search("乙"); // the list shows hits, then the whole bank
        ChooseFromMenu("删除重复");
        EXPECT_EQ(store_.mainBank.Lines(), row.kept);
        EXPECT_EQ(Rows().size(), row.kept.size());
        EXPECT_EQ(Status(), Q("处理完成"));
        // Status and count are rewritten to match the kept lines, while the bank file stays
        // unwritten across all rows.
        EXPECT_EQ(Count(), Q("总共%1个").arg(row.kept.size()));
    }
    EXPECT_EQ(SavedBank(), std::nullopt);
}

} // namespace
} // namespace zhidu
