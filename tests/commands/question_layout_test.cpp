// The layout reader: numbering, options, answer places, answer keys, true/false, multiple choice
// and heading rows, each as a file would hold it.
#include "commands/question_import.h"
#include "commands/question_layout.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

// Each case's UTF-8 text is converted to GBK before it is read. stored lists the expected bank
// lines in order. lacking and unreadable count the questions reported with no answer or with an
// answer that cannot be read.
struct Case {
    const char* name;
    const char* text; // UTF-8, lines ending in \n
    std::vector<std::string> stored;
    std::size_t lacking = 0;
    std::size_t unreadable = 0;
};

// A stored line is the question, its options renumbered as A. B. and so on, and the answer in 【】.
// Full-width brackets, colons and question marks come out half-width. An answer given in the
// question's brackets, as √ or ×, as 正确/错误 or as an option's text becomes a letter or 对/错.
// Headings, explanations and question numbers are left out.
const std::vector<Case> kCases = {
    {"options two to a line, answer on its own line",
     "12. 我国的火警电话是（   ）\nA. 110    B. 119\nC. 120    D. 122\n答案：B\n",
     {"我国的火警电话是(   ) A.110 B.119 C.120 D.122【B】"}},
    {"options one to a line, 、 numbers and markers",
     "1、天空是什么颜色\nA、蓝色\nB、红色\nC、绿色\n正确答案：A\n2、草是什么颜色\nA、蓝色\nB、绿色\n正确答案"
     "：B\n",
     {"天空是什么颜色 A.蓝色 B.红色 C.绿色【A】", "草是什么颜色 A.蓝色 B.绿色【B】"}},
    {"four options inline after the question",
     "（1）中国的首都是 A.上海 B.北京 C.广州 D.深圳\n【答案】B\n",
     {"中国的首都是 A.上海 B.北京 C.广州 D.深圳【B】"}},
    {"第1题 and a question over two lines",
     "第1题 下面哪一个\n是水果？\n(A)苹果 (B)白菜\n答案 A\n",
     {"下面哪一个是水果? A.苹果 B.白菜【A】"}},
    {"the answer in the question's brackets",
     "1. 我国的匪警电话是（ A ）\nA.110 B.119 C.120 D.122\n",
     {"我国的匪警电话是( ) A.110 B.119 C.120 D.122【A】"}},
    {"multiple choice, letters run together or separated",
     "1.燃烧的条件有（ ）\nA.可燃物 B.助燃物 C.着火源 D.水\n答案：A、B、C\n2.哪些是偶数\nA.1 B.2 C.3 "
     "D.4\n正确答案：BD\n",
     {"燃烧的条件有( ) A.可燃物 B.助燃物 C.着火源 D.水【ABC】", "哪些是偶数 A.1 B.2 C.3 D.4【BD】"}},
    {"true/false in every word",
     "1.地球是圆的。（√）\n2.太阳从西边升起。（ × ）\n3.水是液体\n参考答案 对\n4.冰是气体\n答案：错误\n",
     {"地球是圆的。( )【对】", "太阳从西边升起。( )【错】", "水是液体【对】", "冰是气体【错】"}},
    {"an answer key in ranges at the end",
     "一、单项选择题\n1.甲 A.1 B.2\n2.乙 A.1 B.2\n3.丙 A.1 B.2\n参考答案\n1-3 ABA\n",
     {"甲 A.1 B.2【A】", "乙 A.1 B.2【B】", "丙 A.1 B.2【A】"}},
    {"an answer key of numbered answers",
     "1.甲 A.1 B.2\n2.乙 A.1 B.2\n3.丁\n答案：\n1.B 2.A 3.对\n",
     {"甲 A.1 B.2【B】", "乙 A.1 B.2【A】", "丁【对】"}},
    {"the answer after the options on their line, an explanation left out",
     "1. 一加一等于几 A.1 B.2 C.3 答案：B\n解析：一加一等于二。\n这是解析的第二行。\n2. 二加二等于几 A.4 "
     "B.5\n答案：A\n",
     {"一加一等于几 A.1 B.2 C.3【B】", "二加二等于几 A.4 B.5【A】"}},
    {"a part's heading, and the answer after the options with a space",
     "一、综合练习题\n1.甲是什么\nA.一    B.二   参考答案 B\n2.乙对吗\n参考答案 对\n",
     {"甲是什么 A.一 B.二【B】", "乙对吗【对】"}},
    {"fill in the blank and a short answer",
     "1.长城位于哪个国家？\n答案：中国\n2.水的化学式是____\n答案：H2O\n",
     {"长城位于哪个国家?【中国】", "水的化学式是____【H2O】"}},
    {"unnumbered questions, each after an answered one",
     "天空是什么颜色\nA.蓝 B.红\n答案：A\n草是什么颜色\nA.蓝 B.绿\n答案：B\n",
     {"天空是什么颜色 A.蓝 B.红【A】", "草是什么颜色 A.蓝 B.绿【B】"}},
    {"bank lines with their options",
     "我国的火警电话是（ ）A.110 B.119 C.120 D.122【B】\n",
     {"我国的火警电话是( ) A.110 B.119 C.120 D.122【B】"}},
    {"bank lines after a title, each a question of its own",
     "常识题库\n甲是什么【乙】\n丙是什么【丁】\n",
     {"甲是什么【乙】", "丙是什么【丁】"},
     1},
    {"the answer given as an option's text",
     "1.火警电话\nA.110 B.119\n答案：119\n",
     {"火警电话 A.110 B.119【B】"}},
    {"a type tag and a full-width layout",
     "１．【单选题】我国的火警电话是\nＡ．１１０　Ｂ．１１９\n答案：Ｂ\n",
     {"我国的火警电话是 A.110 B.119【B】"}},
    {"no answer anywhere: reported, not stored",
     "1.甲是什么\nA.一 B.二\n2.乙是什么\nA.一 B.二\n答案：A\n",
     {"乙是什么 A.一 B.二【A】"},
     1},
    {"a letter answer without options: unreadable", "1.甲是什么\n答案：C\n", {}, 0, 1},
    {"a letter that is no option: unreadable", "1.甲是什么 A.一 B.二\n答案：D\n", {}, 0, 1},
    {"a heading and a question number without text",
     "一、判断题（每题1分）\n1.\n地球绕太阳转\n答案：对\n",
     {"地球绕太阳转【对】"}},
    {"numbers that are not question numbers", "1.5米等于多少厘米\n答案：150\n", {"1.5米等于多少厘米【150】"}},
};

TEST(QuestionLayout, ReadsEachLayout) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A false second argument to TextDocument reads plain lines; the comma-separated rows
        // below are read with true.
        const ImportedQuestions read = ReadQuestionLayout(TextDocument(Gbk(c.text), false));
        std::vector<std::string> stored;
        for (const ImportedQuestion& q : read.stored)
            stored.push_back(Utf8(q.line));
        // Both the stored lines and both counts must match, so a question that is dropped without
        // a report fails its case.
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(read.lacking.size(), c.lacking);
        EXPECT_EQ(read.unreadable.size(), c.unreadable);
    }
}

TEST(QuestionLayout, ReadsRowsUnderAHeading) {
    // Quoted cells may hold commas. The answer B,D becomes BD and 正确 becomes 对. The last row has
    // no answer and is reported at row 5 of sheet 1, the heading being row 1.
    const char* csv = "题型,题干,选项A,选项B,选项C,选项D,正确答案\n"
                      "单选题,我国的火警电话是,110,119,120,122,B\n"
                      "多选题,\"哪些是偶数, 哪些不是\",1,2,3,4,\"B,D\"\n"
                      "判断题,地球是圆的,,,,,正确\n"
                      "单选题,没有答案的题,1,2,,,\n";
    const ImportedQuestions read = ReadQuestionLayout(TextDocument(Gbk(csv), true));
    ASSERT_EQ(read.stored.size(), 3u);
    EXPECT_EQ(Utf8(read.stored[0].line), "我国的火警电话是 A.110 B.119 C.120 D.122【B】");
    EXPECT_EQ(Utf8(read.stored[1].line), "哪些是偶数, 哪些不是 A.1 B.2 C.3 D.4【BD】");
    EXPECT_EQ(Utf8(read.stored[2].line), "地球是圆的【对】");
    ASSERT_EQ(read.lacking.size(), 1u);
    EXPECT_EQ(Utf8(read.lacking[0].place), "第1表第5行");
}

TEST(QuestionLayout, NamesThePlaceOfEveryQuestionNotStored) {
    const ImportedQuestions read = ReadQuestionLayout(
        TextDocument(Gbk("1.甲\r\nA.一 B.二\r\n\r\n2.乙 A.一 B.二\r\n答案：F\r\n"), false));
    ASSERT_EQ(read.lacking.size(), 1u);
    EXPECT_EQ(Utf8(read.lacking[0].place), "第1行");
    ASSERT_EQ(read.unreadable.size(), 1u);
    EXPECT_EQ(Utf8(read.unreadable[0].place), "第4行");
    // The summary gives the four counts, then one CR LF-separated line per reported question with
    // its place and question text.
    EXPECT_EQ(Utf8(ImportSummary(read)),
              "找到2题, 可导入0题, 缺答案1题, 无法读取1题\r\n缺答案:第1行 甲\r\n无法读取:第4行 乙");
}

TEST(QuestionImport, TellsBankLinesFromQuestionFiles) {
    // Lines that each end in an answer in 【】 are bank form, with LF endings and a trailing blank
    // line too. A numbered layout that uses 【答案】 as a marker is not bank form, and neither is
    // empty text.
    EXPECT_TRUE(InBankLineForm(Gbk("甲【乙】\r\n丙【丁】\r\n")));
    EXPECT_TRUE(InBankLineForm(Gbk("甲【乙】\n丙【丁】\n\n")));
    EXPECT_FALSE(InBankLineForm(Gbk("1.甲\nA.一 B.二\n【答案】A\n")));
    EXPECT_FALSE(InBankLineForm(""));
    // Either a .docx name or zip or PDF leading bytes make a file a Document, whatever its
    // extension. The .doc bytes make it Unsupported, and GBK bank text in a .txt file is Text.
    EXPECT_EQ(FormOfFile("a.docx", "anything"), FileForm::Document);
    EXPECT_EQ(FormOfFile("a.txt", "PK\x03\x04rest"), FileForm::Document);
    EXPECT_EQ(FormOfFile("a.bin", "%PDF-1.4"), FileForm::Document);
    EXPECT_EQ(FormOfFile("a.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), FileForm::Unsupported);
    EXPECT_EQ(FormOfFile("a.txt", Gbk("甲【乙】")), FileForm::Text);
}

} // namespace
} // namespace zhidu
