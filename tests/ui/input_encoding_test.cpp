// Files chosen in the open dialog in UTF-8 or UTF-16: converted to GBK before the handlers see
// them, with the number of replaced characters in the status label.
#include "tests/ui/command_fixture.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class InputEncodingTest : public test::CommandTest {
  protected:
    void Choose(const std::string& utf8Name, std::string_view bytes) {
        dialogs_.openAnswers.push_back(WriteFile(utf8Name, bytes));
    }
};

TEST_F(InputEncodingTest, Utf8BankIsImportedAsGbkAndTheReplacementsAreCounted) {
    // EF BB BF marks UTF-8; the emoji has no GBK form, becomes ? and counts as one replacement.
    Choose("bank.txt", "\xEF\xBB\xBF问题😀【答案】\r\n第二题【乙】\r\n");
    window_->LoadMainBank(BankSource::ChosenFile);
    // 3400 built-in lines plus the file's two, so the new lines sit at 3400 and 3401.
    ASSERT_EQ(store_.mainBank.Size(), 3402u);
    EXPECT_EQ(test::Utf8(store_.mainBank.Line(3400)), "问题?【答案】");
    EXPECT_EQ(test::Utf8(store_.mainBank.Line(3401)), "第二题【乙】");
    EXPECT_EQ(Status(), Q("已转换为GBK,替换1个字符"));
}

TEST_F(InputEncodingTest, ConversionWithoutReplacementLeavesTheStatusAlone) {
    const QString before = Status();
    // FF FE marks UTF-16LE; every character has a GBK form, so nothing is replaced and the status
    // is left as it was.
    Choose("check.txt", "\xFF\xFE" + test::Convert("甲\r\n乙\r\n", "UTF-16LE", "UTF-8"));
    window_->LoadCheckList();
    ASSERT_EQ(store_.checkBank.Size(), 2u);
    EXPECT_EQ(store_.checkBank.Line(1), Gbk("乙"));
    EXPECT_EQ(Status(), before);
}

TEST_F(InputEncodingTest, BatchListAndSymbolProcessingReadUtf8) {
    EnableEditing();
    Choose("list.txt", "ab\r\n😀😀\r\n");
    Click("重复字母表按钮");
    // Two emoji give two ?, and the status shows the batch count before the replacement note.
    ASSERT_EQ(store_.batchList, (TextList{"ab", "??"}));
    EXPECT_EQ(Status(), Q("需处理2个 已转换为GBK,替换2个字符"));

    Choose("symbols.txt", "问 题，好？【Ａ】\r\n");
    window_->SymbolProcessing();
    EXPECT_EQ(RunFile(texts::kSymbolOutputFile), Gbk("问题,好?【a】\r\n"));
}

} // namespace
} // namespace zhidu
