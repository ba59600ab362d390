// Files whose lines end with CR LF, LF or a lone CR, through every reader of the window: the import
// of a bank, the check list, the batch list and the symbol processing all read the same lines.
#include "tests/support/line_end_files.h"
#include "tests/ui/command_fixture.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

class LineEndsTest : public test::CommandTest {
  protected:
    void Choose(const test::LineEndFile& file) {
        dialogs_.openAnswers.push_back(WriteFile("file.txt", file.bytes));
    }
};

TEST_F(LineEndsTest, AnImportedBankHoldsTheFilesLines) {
    for (const test::LineEndFile& file : test::LineEndFiles()) {
        SCOPED_TRACE(file.name);
        store_.mainBank.Clear();
        Choose(file);
        ASSERT_TRUE(window_->LoadMainBank(BankSource::ChosenFile));
        EXPECT_EQ(store_.mainBank.CopyLines(), file.lines);
        EXPECT_EQ(Count(), test::Q("总共") + QString::number(file.lines.size()) + test::Q("道"));
    }
}

TEST_F(LineEndsTest, ACheckListHoldsTheFilesLines) {
    for (const test::LineEndFile& file : test::LineEndFiles()) {
        SCOPED_TRACE(file.name);
        Choose(file);
        window_->LoadCheckList();
        EXPECT_EQ(store_.checkBank.CopyLines(), file.lines);
    }
}

TEST_F(LineEndsTest, ABatchListHoldsTheFilesLines) {
    EnableEditing();
    for (const test::LineEndFile& file : test::LineEndFiles()) {
        SCOPED_TRACE(file.name);
        store_.batchActive = BatchState::Idle;
        Choose(file);
        Click("重复字母表按钮");
        EXPECT_EQ(store_.batchList, file.lines);
    }
}

TEST_F(LineEndsTest, SymbolProcessingWritesTheFilesLinesWithCrLf) {
    for (const test::LineEndFile& file : test::LineEndFiles()) {
        SCOPED_TRACE(file.name);
        Choose(file);
        window_->SymbolProcessing();
        EXPECT_EQ(RunFile(texts::kSymbolOutputFile), JoinLines(file.lines));
    }
}

} // namespace
} // namespace zhidu
