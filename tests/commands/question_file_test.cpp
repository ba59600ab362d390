// Files of questions through their containers: the same questions in a Word document, a
// spreadsheet and a PDF, text files in each encoding, and every kind of bad file.
#include "commands/question_file.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zhidu {
namespace {

using test::Gbk;
using test::Utf8;

// Reads a fixture under ZHIDU_QUESTION_FILES as raw bytes. A missing file fails the test and gives
// an empty string.
std::string FileBytes(const std::string& name) {
    std::ifstream in(std::string(ZHIDU_QUESTION_FILES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Splits on LF. A trailing LF adds no empty line, and a CR before an LF stays in the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Converts the stored lines to UTF-8 so that they compare with the UTF-8 .expected.txt fixtures.
std::vector<std::string> StoredLines(const QuestionFile& file) {
    std::vector<std::string> lines;
    for (const ImportedQuestion& question : file.questions.stored)
        lines.push_back(Utf8(question.line));
    return lines;
}

TEST(QuestionFile, ReadsEveryLayoutInEachContainer) {
    for (const char* name : {"layouts.docx", "layouts.xlsx", "layouts.pdf"}) {
        SCOPED_TRACE(name);
        const QuestionFile file = ReadQuestionFile(name, FileBytes(name));
        ASSERT_EQ(file.failure, DocumentFailure::None) << file.reason;
        EXPECT_FALSE(file.asBankText);
        EXPECT_EQ(StoredLines(file), Lines(FileBytes(std::string(name) + ".expected.txt")));
        // Each container holds the same questions, one of them written without an answer. That
        // gives exactly one lacking report and no unreadable ones.
        ASSERT_EQ(file.questions.lacking.size(), 1u);
        EXPECT_TRUE(file.questions.unreadable.empty());
    }
    // Places are counted from 1 within each container: sheet and row for the spreadsheet, page and
    // line for the PDF.
    const QuestionFile sheet = ReadQuestionFile("layouts.xlsx", FileBytes("layouts.xlsx"));
    EXPECT_EQ(Utf8(sheet.questions.lacking[0].place), "第1表第10行");
    const QuestionFile pdf = ReadQuestionFile("layouts.pdf", FileBytes("layouts.pdf"));
    EXPECT_EQ(Utf8(pdf.questions.lacking[0].place), "第1页第25行");
}

TEST(QuestionFile, RefusesBadFilesWithTheirReason) {
    const struct {
        const char* name;
        DocumentFailure failure;
    } cases[] = {
        {"damaged.docx", DocumentFailure::Damaged},    {"encrypted.docx", DocumentFailure::Encrypted},
        {"bomb.docx", DocumentFailure::TooLarge},      {"many_entries.xlsx", DocumentFailure::TooLarge},
        {"entities.docx", DocumentFailure::Damaged},   {"scanned.pdf", DocumentFailure::WithoutText},
        {"encrypted.pdf", DocumentFailure::Encrypted}, {"damaged.pdf", DocumentFailure::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFile file = ReadQuestionFile(c.name, FileBytes(c.name));
        // Each bad file must give its own failure kind and yield no questions at all.
        EXPECT_EQ(file.failure, c.failure);
        EXPECT_EQ(file.questions.Found(), 0u);
    }
    // Bytes that are not a zip archive count as damaged when the name ends in .docx.
    EXPECT_EQ(ReadQuestionFile("x.docx", "not a zip at all").failure, DocumentFailure::Damaged);
    // A .doc file with these leading bytes is marked unsupported rather than given a failure.
    EXPECT_TRUE(ReadQuestionFile("old.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest").unsupported);
}

TEST(QuestionFile, RefusesATextOfQuestionsTooLargeButNotABank) {
    std::string questions, bank;
    // The loop stops just past 16 MiB of question text. The bank text gets the same number of
    // entries, each in its one-line bank form.
    while (questions.size() <= (16u << 20)) {
        questions += Gbk("1.火警电话\r\nA.110 B.119\r\n答案：B\r\n");
        bank += Gbk("火警电话 A.110 B.119【B】\r\n");
    }
    EXPECT_EQ(ReadQuestionFile("big.txt", questions).failure, DocumentFailure::TooLarge);
    EXPECT_TRUE(ReadQuestionFile("bank.txt", bank).asBankText);
}

TEST(QuestionFile, NeverReadsAnExternalEntity) {
    const QuestionFile file = ReadQuestionFile("external_entity.docx", FileBytes("external_entity.docx"));
    ASSERT_EQ(file.failure, DocumentFailure::None);
    // Only the document's own question reaches the stored lines.
    EXPECT_EQ(StoredLines(file), std::vector<std::string>{"甲是什么【乙】"});
}

TEST(QuestionFile, ReadsTextInEachEncodingAndKeepsBankFilesAsTheyAre) {
    const std::string layout = "1. 我国的火警电话是（ ）\nA. 110    B. 119\n答案：B\n";
    const std::string utf16 = test::Convert(layout, "UTF-16LE", "UTF-8");
    // The same layout is given as GBK, as UTF-8, as UTF-8 with its byte-order mark and as UTF-16LE
    // with its byte-order mark. Each must give the one identical stored line.
    for (const std::string& bytes : {Gbk(layout), layout, "\xEF\xBB\xBF" + layout, "\xFF\xFE" + utf16}) {
        const QuestionFile file = ReadQuestionFile("bank.txt", bytes);
        EXPECT_FALSE(file.asBankText);
        EXPECT_EQ(StoredLines(file), std::vector<std::string>{"我国的火警电话是( ) A.110 B.119【B】"});
    }
    const QuestionFile bank = ReadQuestionFile("bank.txt", Gbk("甲【乙】\r\n丙【丁】\r\n"));
    EXPECT_TRUE(bank.asBankText);
    // Text already in bank-line form is handed on unchanged, byte for byte, as input.text.
    EXPECT_EQ(bank.input.text, Gbk("甲【乙】\r\n丙【丁】\r\n"));
    // Plain lines of notes without any layout are also taken as bank text.
    EXPECT_TRUE(ReadQuestionFile("notes.txt", Gbk("随便写的一行\r\n另一行\r\n")).asBankText);
}

} // namespace
} // namespace zhidu
