/*
 * Tests loading banks through the real window: the embedded default bank loaded again, the
 * duplicate filter, a file chosen in the open dialog, cancelled, missing and empty choices, and
 * the check list. The tests take the fixture's main bank to start with the 3400 default lines. The
 * dialogs are stubbed: each answer queued in dialogs_ is taken by the next open dialog, and each
 * dialog shown is recorded so its type, default name and filter can be checked. The shown count
 * and the list model are checked against store_ after every load.
 */
#include "bank/embedded_banks.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_fixture.h"
#include "tests/ui/read_only_file.h"
#include "texts/window_texts.h"
#include "ui/hit_list.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class BankLoadingTest : public test::WindowTest {
  protected:
    // The model behind the list box; its count is what the list shows, which can differ from the
    // bank's size.
    HitListModel& Items() const { return Find<HitList>("列表框1")->Items(); }
    QString CheckCaption() const { return Find<QAbstractButton>("核对按钮")->text(); }
    // The path's narrow string is taken as the text, in the form a dialog answer would give it.
    GbkText Path(const std::filesystem::path& path) const { return path.string(); }

    test::TempDir folder_;
};

// 3400 lines loaded again give 6800, with line i repeated at i + 3400, so nothing is merged or
// reordered.
TEST_F(BankLoadingTest, EmbeddedBankAgainAppendsItWhole) {
    const TextList before = store_.mainBank.CopyLines();
    window_->LoadMainBank(BankSource::DefaultBank);
    ASSERT_EQ(store_.mainBank.Size(), 6800u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(store_.mainBank.Line(i), before[i]);
        ASSERT_EQ(store_.mainBank.Line(i + 3400), before[i]);
    }
    EXPECT_EQ(Items().ListBoxCount(), 6800);
    EXPECT_EQ(Count(), Q("总共6800道"));
    EXPECT_TRUE(dialogs_.openDialogs.empty());
}

TEST_F(BankLoadingTest, WithTheDuplicateFilterEveryLineOnce) {
    // With this option checked, the second copy of the default bank adds no line already present.
    // Every stored line is then distinct, and the size stays at or below 3400.
    Find<QRadioButton>("单选框1")->setChecked(true);
    window_->LoadMainBank(BankSource::DefaultBank);
    const TextList lines = store_.mainBank.CopyLines();
    const std::set<GbkText> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), store_.mainBank.Size());
    EXPECT_LE(store_.mainBank.Size(), 3400u);
    EXPECT_EQ(Items().ListBoxCount(), static_cast<int>(store_.mainBank.Size()));
    EXPECT_EQ(Count(), Q("总共") + QString::number(store_.mainBank.Size()) + Q("道"));
}

TEST_F(BankLoadingTest, FileChosenInTheDialogIsAppendedInStandardForm) {
    // Worked example: "甲 问"="乙答" becomes 甲问【乙答】, and the second line loses its spaces and gets
    // half-width punctuation. The two lines are appended after the 3400, at 3400 and 3401.
    const auto file = folder_.Write("bank.txt", Gbk("\"甲 问\"=\"乙答\"\r\n问 题，好？【答 案】\r\n"));
    const test::ReadOnlyFile readOnly(file); // read-only files load too
    dialogs_.openAnswers.push_back(Path(file));
    window_->LoadMainBank(BankSource::ChosenFile);

    ASSERT_EQ(dialogs_.openDialogs.size(), 1u);
    EXPECT_EQ(dialogs_.openDialogs[0].type, DialogType::Open);
    EXPECT_EQ(dialogs_.openDialogs[0].fileName, "*.txt");
    EXPECT_EQ(dialogs_.openDialogs[0].filter, Gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    ASSERT_EQ(store_.mainBank.Size(), 3402u);
    EXPECT_EQ(test::Utf8(store_.mainBank.Line(3400)), "甲问【乙答】");
    EXPECT_EQ(test::Utf8(store_.mainBank.Line(3401)), "问题,好?【答案】");
    EXPECT_EQ(Items().ListBoxCount(), 3402);
    EXPECT_EQ(Count(), Q("总共3402道"));
    // Loading leaves the file read-only.
    EXPECT_TRUE(readOnly.Unwritable());
}

TEST_F(BankLoadingTest, CancelledOrUnreadableChoiceChangesNothing) {
    // Only the list loses a row; the bank keeps 3400. If either answer rebuilt the list, the count
    // would go back from 3399 to 3400.
    Items().ListBoxDelete(0); // a change that a reload would undo
    const auto missing = folder_.Path() / "missing.txt";
    // A cancelled dialog, then a path to a file that was never written.
    for (const std::optional<GbkText>& answer :
         {std::optional<GbkText>(), std::optional<GbkText>(Path(missing))}) {
        dialogs_.openAnswers.push_back(answer);
        window_->LoadMainBank(BankSource::ChosenFile);
        EXPECT_EQ(store_.mainBank.Size(), 3400u);
        EXPECT_EQ(Items().ListBoxCount(), 3399);
        EXPECT_EQ(Count(), Q("总共3400道"));
    }
}

TEST_F(BankLoadingTest, EmptyFileRelistsTheBankAsItIs) {
    // The cleared list goes from 0 rows back to 3400, so an empty file still relists the bank,
    // adding nothing.
    Items().ListBoxClear();
    dialogs_.openAnswers.push_back(Path(folder_.Write("empty.txt", "")));
    window_->LoadMainBank(BankSource::ChosenFile);
    EXPECT_EQ(store_.mainBank.Size(), 3400u);
    EXPECT_EQ(Items().ListBoxCount(), 3400);
    EXPECT_EQ(Count(), Q("总共3400道"));
}

TEST_F(BankLoadingTest, CheckListReplacesTheCheckBankWithItsLinesAsWritten) {
    std::string lines;
    // Twelve CRLF lines, the first with " abc" after it. The check bank keeps them as written,
    // spaces included, unlike the main bank's standard form.
    for (int i = 1; i <= 12; ++i)
        lines += "line " + std::to_string(i) + (i == 1 ? " abc" : "") + "\r\n";
    const auto file = folder_.Write("check.txt", lines);
    const test::ReadOnlyFile readOnly(file);
    dialogs_.openAnswers.push_back(Path(file));
    window_->LoadCheckList();

    ASSERT_EQ(dialogs_.openDialogs.size(), 1u);
    EXPECT_EQ(dialogs_.openDialogs[0].fileName, Gbk("用于核对文本.Txt"));
    EXPECT_EQ(dialogs_.openDialogs[0].filter, Gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    ASSERT_EQ(store_.checkBank.Size(), 12u);
    EXPECT_EQ(store_.checkBank.Line(0), "line 1 abc");
    // The check button's caption becomes the number of check lines.
    EXPECT_EQ(CheckCaption(), Q("12"));
    EXPECT_EQ(store_.mainBank.Size(), 3400u);
}

TEST_F(BankLoadingTest, CancelledCheckListLoadsTheDefaultNameFromTheCurrentFolderOrNothing) {
    // This changes the whole process's working folder. Here the default name has no file yet, so
    // the first cancel loads nothing and the caption stays 核对.
    std::filesystem::current_path(folder_.Path());
    dialogs_.openAnswers.push_back(std::nullopt);
    window_->LoadCheckList();
    EXPECT_TRUE(store_.checkBank.Empty());
    EXPECT_EQ(CheckCaption(), Q("核对"));

    // Now the default name exists in the working folder, so a cancel loads its two lines.
    folder_.Write("用于核对文本.Txt", "a\r\nb\r\n");
    dialogs_.openAnswers.push_back(std::nullopt);
    window_->LoadCheckList();
    EXPECT_EQ(store_.checkBank.Size(), 2u);
    EXPECT_EQ(CheckCaption(), Q("2"));
}

} // namespace
} // namespace zhidu
