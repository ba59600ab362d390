// The entry boxes and the entry button, through the real window.
#include "tests/ui/command_fixture.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class NewEntriesTest : public test::CommandTest {
  protected:
    NewEntriesTest() { EnableEditing(); }

    QLineEdit* QuestionBox() const { return Box("题目录入编辑框"); }
    QLineEdit* AnswerBox() const { return Box("答案录入编辑框"); }
    void Enter(const char* question, const char* answer) {
        QuestionBox()->setText(Q(question));
        AnswerBox()->setText(Q(answer));
        Click("录入按钮");
    }
    // The contents of every new-entry log in the run directory.
    std::vector<std::string> Logs() const {
        std::vector<std::string> logs;
        for (const auto& file : std::filesystem::directory_iterator(folder_.Path()))
            if (file.path().filename().string().rfind(test::Utf8(texts::kNewEntryLogPrefix), 0) == 0)
                logs.push_back(test::TempDir::Read(file.path()));
        return logs;
    }
};

TEST_F(NewEntriesTest, AcceptedEntriesGoToTheBankTheSavedBankAndOneLogPerRun) {
    store_.mainBank.Assign({Gbk("甲【1】")});
    Enter("春眠不觉晓", ""); // an empty answer is an answer
    EXPECT_TRUE(Numbered(Status(), "成功添加"));
    EXPECT_EQ(Count(), Q("总共2道"));
    EXPECT_EQ(QuestionBox()->text(), QString());
    EXPECT_EQ(AnswerBox()->text(), QString());

    Enter("床前明月光", "李白");
    EXPECT_EQ(Count(), Q("总共3道"));
    EXPECT_EQ(store_.mainBank.Line(2), Gbk("床前明月光【李白】"));
    EXPECT_EQ(RunFile(texts::kSavedBankFile), Gbk("甲【1】\r\n春眠不觉晓【】\r\n床前明月光【李白】\r\n"));
    EXPECT_EQ(Logs(), std::vector<std::string>{Gbk("春眠不觉晓【】\r\n床前明月光【李白】\r\n")});
}

// A question box that is empty, holds only spaces or still holds its hint stores nothing, saves
// nothing and keeps both boxes as they are, so that the answer typed is not lost.
TEST_F(NewEntriesTest, AnEntryWithoutAQuestionIsRefusedAndChangesNothing) {
    store_.mainBank.Assign({Gbk("甲【1】"), Gbk("录入新题目【新题目答案】x")});
    Search("甲");
    const QString count = Count();
    const struct {
        const char* question;
        const char* answer;
    } rows[] = {
        {"录入新题目", "新题目答案"}, {"", ""}, {"", "李白"}, {" 　 ", "李白"}, {" 录入新题目", "李白"}};
    Click("录入按钮"); // the boxes as they stand at start
    for (const auto& row : rows) {
        SCOPED_TRACE(row.question);
        if (&row != &rows[0]) Enter(row.question, row.answer);
        EXPECT_EQ(Status(), Q("题目为空，未录入"));
        EXPECT_EQ(QuestionBox()->text(), Q(row.question));
        EXPECT_EQ(AnswerBox()->text(), Q(row.answer));
        EXPECT_EQ(store_.mainBank.Size(), 2u);
        EXPECT_EQ(Count(), count);
    }
    EXPECT_EQ(RunFile(texts::kSavedBankFile), std::nullopt);
    EXPECT_TRUE(Logs().empty());

    Enter("录入新题目二", "乙"); // a question that only starts with the hint is a question
    EXPECT_TRUE(Numbered(Status(), "成功添加"));
    EXPECT_EQ(store_.mainBank.Line(2), Gbk("录入新题目二【乙】"));
}

TEST_F(NewEntriesTest, RefusedEntryEmptiesTheBoxesAndStillSaves) {
    store_.mainBank.Assign({Gbk("床前明月光【李白】")});
    Search("床前");            // the count of a search
    Enter("前明月光", "李白"); // a part of an existing line
    EXPECT_EQ(Status(), Q("录入题目为重复语句"));
    EXPECT_EQ(Count(), Q("总共1道"));
    EXPECT_EQ(store_.mainBank.Size(), 1u);
    EXPECT_EQ(QuestionBox()->text(), QString());
    EXPECT_EQ(AnswerBox()->text(), QString());
    EXPECT_EQ(RunFile(texts::kSavedBankFile), Gbk("床前明月光【李白】\r\n"));
    EXPECT_TRUE(Logs().empty());
}

TEST_F(NewEntriesTest, BoxesPasteTheClipboardInStandardFormOnEveryPressAndEmptyOnDoubleClick) {
    for (QLineEdit* box : {QuestionBox(), AnswerBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QGuiApplication::clipboard()->setText(Q("ａｂ， c　《诗》"));
        box->setText(Q("typed"));
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->text(), Q("AB,C<诗>"));
        QTest::mouseClick(box, Qt::RightButton);
        EXPECT_EQ(box->text(), Q("AB,C<诗>"));
        DoubleClick(box);
        EXPECT_EQ(box->text(), QString());
        QGuiApplication::clipboard()->clear();
        box->setText(Q("typed"));
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->text(), QString());
    }
}

} // namespace
} // namespace zhidu
