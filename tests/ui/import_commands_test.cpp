// The count label's import prompt and the symbol processing, through the real window.
#include "platform/import_preview_dialog.h"
#include "tests/ui/command_fixture.h"
#include "tests/ui/read_only_file.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zhidu {
namespace {

using msgbox::Icon;
using msgbox::Style;
using test::Gbk;
using test::Q;

// Adds a click on the count label and a reader for the symbol-processing output file to the
// command fixture.
class ImportCommandsTest : public test::CommandTest {
  protected:
    // A left click on the count label 透明标签1 opens the import prompt.
    void PressCountLabel() { QTest::mouseClick(Find<QLabel>("透明标签1"), Qt::LeftButton); }
    std::optional<std::string> Output() const { return RunFile(texts::kSymbolOutputFile); }
};

TEST_F(ImportCommandsTest, YesYesAppendsAChosenBankFile) {
    store_.mainBank.Assign({Gbk("甲【1】")});
    // Yes to import, then Yes to a custom bank, so the chosen file comes from openAnswers.
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes};
    // The file's line has spaces inside the question and the answer, which the bank line no longer
    // has.
    dialogs_.openAnswers = {WriteFile("bank.txt", Gbk("问 题【答 案】\r\n"))};
    PressCountLabel();

    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[0].text, Gbk("[是导入搜索文本题库]or[否文本题库符号处理]"));
    EXPECT_EQ(dialogs_.messages[0].style, Style::YesNo | Icon::Information);
    EXPECT_EQ(dialogs_.messages[1].text, Gbk("[是导入自定义题库]or[否导入默认题库]"));
    EXPECT_EQ(dialogs_.messages[1].style, Style::YesNo | Icon::Question);
    for (const auto& message : dialogs_.messages)
        EXPECT_EQ(message.caption, Gbk("提示"));
    // The imported line is appended after the existing one; nothing is replaced.
    EXPECT_EQ(store_.mainBank.Lines(), (TextList{Gbk("甲【1】"), Gbk("问题【答案】")}));
    EXPECT_EQ(Rows().size(), 2u);
    // 2 = one existing line plus one imported.
    EXPECT_EQ(Count(), Q("总共2道"));
}

// Reads a fixture file as raw bytes; if it cannot be opened the result is an empty string, because
// the stream iterator starts at its end.
std::string QuestionFileBytes(const std::string& name) {
    std::ifstream in(std::string(ZHIDU_QUESTION_FILES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ImportCommandsTest, AFileOfQuestionsIsPreviewedAndAppendedOnOk) {
    store_.mainBank.Assign({Gbk("甲【1】")});
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes};
    dialogs_.openAnswers = {WriteFile("题库.docx", QuestionFileBytes("layouts.docx"))};
    // true stands for OK in the preview, so the lines are appended.
    dialogs_.previewAnswers = {true};
    PressCountLabel();

    ASSERT_EQ(dialogs_.previews.size(), 1u);
    const ImportPreview& preview = dialogs_.previews[0];
    EXPECT_EQ(preview.title, Gbk("导入题目"));
    // 11 found, 10 importable and 1 missing its answer; the bank below ends with 11 lines: the 1
    // already there plus the 10 imported.
    EXPECT_EQ(preview.summary,
              Gbk("找到11题, 可导入10题, 缺答案1题, 无法读取0题\r\n缺答案:第25段 没有答案的题目是什么"));
    ASSERT_EQ(preview.firstLines.size(), 10u);
    EXPECT_EQ(preview.firstLines[0], Gbk("我国的火警电话是( ) A.110 B.119 C.120 D.122【B】"));
    ASSERT_EQ(store_.mainBank.Size(), 11u);
    // The preview shows the line with its spaces, while the bank stores it with them removed.
    EXPECT_EQ(store_.mainBank.Line(1), Gbk("我国的火警电话是()A.110B.119C.120D.122【B】"))
        << "in standard form, as a bank file";
    EXPECT_EQ(Rows().size(), 11u);
    EXPECT_EQ(Count(), Q("总共11道"));
}

// The real dialog shows what the scripted one was given; its picture is the README's screenshot.
TEST_F(ImportCommandsTest, ThePreviewDialogShowsCountsProblemsAndFirstLines) {
    // Cancelling in the preview leaves the bank alone; only the recorded preview is used below.
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes};
    dialogs_.openAnswers = {WriteFile("题库.docx", QuestionFileBytes("layouts.docx"))};
    dialogs_.previewAnswers = {false};
    PressCountLabel();
    ASSERT_EQ(dialogs_.previews.size(), 1u);
    // The real dialog is built from the preview the scripted dialog recorded.
    ImportPreviewDialog dialog(dialogs_.previews[0]);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导入题目"));
    // The problems pane holds only the problem lines, not the counts line of the summary.
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("problems"))->toPlainText(),
              QStringLiteral("缺答案:第25段 没有答案的题目是什么"));
    const QString first = dialog.findChild<QPlainTextEdit*>(QStringLiteral("firstLines"))->toPlainText();
    // The first lines are shown one per line, separated by \n.
    EXPECT_TRUE(first.startsWith(QStringLiteral("我国的火警电话是( ) A.110 B.119 C.120 D.122【B】\n")))
        << first.toStdString();
    dialog.show();
    // The dialog is shown before grab so that the picture has content, then saved to
    // ZHIDU_PREVIEW_PICTURE.
    const QPixmap picture = dialog.grab();
    EXPECT_FALSE(picture.isNull());
    picture.save(QStringLiteral(ZHIDU_PREVIEW_PICTURE));
}

TEST_F(ImportCommandsTest, CancelInThePreviewChangesNothing) {
    store_.mainBank.Assign({Gbk("甲【1】")});
    const QString count = Count();
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes};
    // A plain-text file with LF line ends and the answer on its own line; the preview joins
    // question and options and puts the answer in 【B】.
    dialogs_.openAnswers = {WriteFile("questions.txt", Gbk("1.火警电话\nA.110 B.119\n答案：B\n"))};
    dialogs_.previewAnswers = {false};
    PressCountLabel();
    ASSERT_EQ(dialogs_.previews.size(), 1u);
    EXPECT_EQ(dialogs_.previews[0].firstLines, TextList{Gbk("火警电话 A.110 B.119【B】")});
    EXPECT_EQ(store_.mainBank.Lines(), TextList{Gbk("甲【1】")});
    EXPECT_EQ(Count(), count);
}

TEST_F(ImportCommandsTest, AFileThatCannotBeReadSaysWhyAndChangesNothing) {
    // Each file is paired with the status text the label must show for it.
    const struct {
        const char* file;
        const char* status;
    } rows[] = {
        {"scanned.pdf", "PDF中没有文字，可能是扫描件"},  {"encrypted.pdf", "文件已加密,无法读取"},
        {"encrypted.docx", "文件已加密,无法读取"},       {"damaged.docx", "文件已损坏或不是支持的格式"},
        {"entities.docx", "文件已损坏或不是支持的格式"}, {"bomb.docx", "文件解压后过大,未读取"},
        {"many_entries.xlsx", "文件解压后过大,未读取"},
    };
    store_.mainBank.Assign({Gbk("甲【1】")});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Each press gets fresh answers for both prompts and a fresh file to open.
        dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes};
        dialogs_.openAnswers = {WriteFile(row.file, QuestionFileBytes(row.file))};
        PressCountLabel();
        EXPECT_EQ(Status(), QString::fromUtf8(row.status));
        EXPECT_EQ(store_.mainBank.Lines(), TextList{Gbk("甲【1】")});
    }
    // No unreadable file ever reaches the preview.
    EXPECT_TRUE(dialogs_.previews.empty());
}

TEST_F(ImportCommandsTest, YesNoAppendsTheDefaultBank) {
    store_.mainBank.Assign({Gbk("甲【1】")});
    // Yes then No appends the built-in bank without any open dialog: 3401 = 1 existing line + 3400
    // built-in lines.
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::No};
    PressCountLabel();
    EXPECT_EQ(store_.mainBank.Size(), 3401u);
    EXPECT_EQ(Count(), Q("总共3401道"));
    EXPECT_TRUE(dialogs_.openDialogs.empty());
}

TEST_F(ImportCommandsTest, NoRewritesTheChosenFileInStandardFormAndLowerCase) {
    struct Row {
        const char* name;
        std::string input, output;
    };
    // Cases: full-width letters and commas become half-width and lowercase and spaces go, so a
    // line holding only a full-width space ends up empty; a last line gets CR LF; LF-only lines
    // get CR LF; in a CR LF file a lone LF stays inside its line.
    const Row rows[] = {
        {"full-width letters and commas", Gbk("ＡＢｃ，问 题\r\n　\r\nX"), Gbk("abc,问题\r\n\r\nx\r\n")},
        {"a last line without line end", "a\r\nB", "a\r\nb\r\n"},
        {"lines ending in LF alone", "A\nB\n", "a\r\nb\r\n"},
        {"a lone LF in a file with CR LF stays in its line", "A\nB\r\n", "a\nb\r\n"},
    };
    store_.mainBank.Assign({Gbk("甲【1】"), Gbk("乙【2】")});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A single No goes straight to symbol processing.
        dialogs_.messageAnswers = {msgbox::Result::No};
        dialogs_.openAnswers = {WriteFile("input.txt", row.input)};
        PressCountLabel();
        EXPECT_EQ(Output(), row.output);
        // The count still shows the bank's 2 lines whatever the file held, now counted in 个.
        EXPECT_EQ(Count(), Q("总共2个"));
    }
    // The open dialog was given *.Txt as its file name and a |-separated filter.
    EXPECT_EQ(dialogs_.openDialogs.at(0).fileName, "*.Txt");
    EXPECT_EQ(dialogs_.openDialogs.at(0).filter, Gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    EXPECT_EQ(store_.mainBank.Size(), 2u);
}

TEST_F(ImportCommandsTest, AReadOnlyInputIsProcessed) {
    const GbkText input = WriteFile("input.txt", Gbk("Ａ，b\r\n"));
    // The input file is made read-only; processing only has to read it.
    const test::ReadOnlyFile readOnly(test::Utf8(input));
    ASSERT_TRUE(readOnly.Unwritable());
    dialogs_.messageAnswers = {msgbox::Result::No};
    dialogs_.openAnswers = {input};
    PressCountLabel();
    EXPECT_EQ(Output(), "a,b\r\n");
    // No bank was assigned, so the count shows the 3400 built-in lines, in 个 after processing.
    EXPECT_EQ(Count(), Q("总共3400个"));
}

TEST_F(ImportCommandsTest, CancelledOrMissingInputChangesNothing) {
    // The output file is seeded so that any rewrite would show.
    WriteFile(test::Utf8(texts::kSymbolOutputFile), "old\r\n");
    for (const std::optional<GbkText>& answer :
         {std::optional<GbkText>(), std::optional<GbkText>(RunDirectory() + "missing.txt")}) {
        dialogs_.messageAnswers = {msgbox::Result::No};
        dialogs_.openAnswers = {answer};
        PressCountLabel();
        EXPECT_EQ(Output(), "old\r\n");
        // The count keeps its 道 form when nothing was processed.
        EXPECT_EQ(Count(), Q("总共3400道"));
    }
}

} // namespace
} // namespace zhidu
