// zhidu-cli match and ocr's verdicts, in the test process: what each verdict prints on the error
// stream, how it opens a batch block and its exit code; match on the built-in banks, one question
// and a batch read from standard input, with its failures.
#include "app/cli_answers.h"
#include "tests/cli/in_process_cli.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zhidu {
namespace {

using test::Gbk;
using test::RunInProcess;

// A verdict with two fixed candidates scored 0.9 and 0.7; only a sure verdict gets an answer text,
// the first candidate's.
ChosenAnswer Chosen(AnswerVerdict verdict, UnsureReason reason = UnsureReason::None) {
    ChosenAnswer answer;
    answer.verdict = verdict;
    answer.reason = reason;
    answer.candidates = {{Gbk("“春眠不觉晓”的作者是?【孟浩然】"), 0.9},
                         {Gbk("“春眠不觉晓”出自?【春晓】"), 0.7}};
    if (verdict == AnswerVerdict::Sure) answer.answerText = Gbk("孟浩然");
    return answer;
}

// Each row checks three outputs of one verdict together: the error-stream line, the batch block
// header and the exit code (0 sure, 3 unsure, 1 no match).
TEST(CliVerdicts, EachVerdictHasItsLineItsBlockAndItsExitCode) {
    // The printed answer follows answerText as set, so the letter shows because it is written into
    // that text.
    ChosenAnswer withLetter = Chosen(AnswerVerdict::Sure);
    withLetter.optionLetter = 'B';
    withLetter.answerText = Gbk("B 孟浩然");
    // chosen = 1 picks the second candidate; the printed answer still comes from answerText.
    ChosenAnswer second = Chosen(AnswerVerdict::Sure);
    second.chosen = 1;
    second.answerText = Gbk("春晓");
    ChosenAnswer lacking = Chosen(AnswerVerdict::Unsure, UnsureReason::NotInBank);
    // Two difference kinds are listed in the line as "a number, a side".
    lacking.difference.kinds = kNumberDiffers | kSideDiffers;
    ChosenAnswer close = Chosen(AnswerVerdict::Unsure, UnsureReason::CloseAnswers);
    close.closeAnswers = 2;
    const struct {
        const char* name;
        ChosenAnswer answer;
        const char* line;
        const char* block;
        int exitCode;
    } rows[] = {
        {"sure", Chosen(AnswerVerdict::Sure), "sure: 答案:孟浩然", "# sure\t答案:孟浩然", 0},
        {"sure, an option", withLetter, "sure: 答案:B 孟浩然", "# sure\t答案:B 孟浩然", 0},
        {"sure, another candidate", second, "sure: 答案:春晓", "# sure\t答案:春晓", 0},
        {"close answers", close, "unsure: 2 different answers score about the same",
         "# unsure\t2 different answers score about the same", 3},
        {"a low score", Chosen(AnswerVerdict::Unsure, UnsureReason::LowScore),
         "unsure: the best line is not similar enough", "# unsure\tthe best line is not similar enough", 3},
        {"no option matches", Chosen(AnswerVerdict::Unsure, UnsureReason::NoOptionMatches),
         "unsure: no candidate's answer is among the options",
         "# unsure\tno candidate's answer is among the options", 3},
        {"not in the banks", lacking,
         "unsure: the banks lack this question: the closest line differs in a number, a side",
         "# unsure\tthe banks lack this question: the closest line differs in a number, a side", 3},
        {"no match", ChosenAnswer{}, "no match", "# none", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cli::VerdictLine(row.answer), row.line);
        // The block header is compared after conversion with Gbk, the verdict line as the literal
        // stands, so the two are checked in different encodings.
        EXPECT_EQ(cli::BlockHeader(row.answer), Gbk(row.block));
        EXPECT_EQ(cli::VerdictExitCode(row.answer.verdict), row.exitCode);
    }
}

TEST(CliMatch, PrintsTheCandidatesAndTheVerdictOnTheErrorStream) {
    // The question has a leading number and full-width punctuation; the printed candidate is the
    // bank's line with ASCII punctuation, scored 1.000.
    const test::CliRun sure = RunInProcess({"match", "--top", "1", "3.独坐幽篁里，下一句是什么？"});
    EXPECT_EQ(sure.exitCode, 0);
    EXPECT_EQ(sure.out, "1.000\t独坐幽篁里,下一句是什么?【弹琴复长啸】\n");
    EXPECT_EQ(sure.err, "sure: 答案:弹琴复长啸\n");

    // A question absent from the banks prints nothing on standard output and exits 1.
    const test::CliRun none = RunInProcess({"match", "相对论是谁提出的"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "no match\n");
}

// The blocks' first lines, and whether every block ends with an empty line.
std::vector<std::string> BlockHeaders(const std::string& out, bool& closed) {
    std::vector<std::string> headers;
    std::istringstream in(out);
    // previous starts empty, so a header on the very first line counts as preceded by an empty
    // line.
    std::string previous = "";
    closed = true;
    for (std::string line; std::getline(in, line); previous = line) {
        // rfind at position 0 tests whether the line starts with #.
        if (line.rfind('#', 0) != 0) continue;
        closed = closed && previous.empty();
        headers.push_back(line);
    }
    // The last line read must be empty as well, closing the final block.
    closed = closed && previous.empty();
    return headers;
}

TEST(CliMatch, ABatchReadsTheBanksOnceForQuestionsSeparatedByNulBytes) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL bytes; a plain literal would end the string at the first
    // one.
    const test::CliRun run =
        RunInProcess({"match", "--batch", "--top", "2"},
                     "独坐幽篁里,下一句是什么?\0相对论是谁提出的\0\0床前明月光，下一句是什么？"s);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    bool closed = false;
    // Four pieces give four blocks: the empty piece between the two NULs gets its own none block,
    // and the batch still exits 0.
    EXPECT_EQ(BlockHeaders(run.out, closed), (std::vector<std::string>{"# sure\t答案:弹琴复长啸", "# none",
                                                                       "# none", "# sure\t答案:疑是地上霜"}))
        << run.out;
    EXPECT_TRUE(closed) << run.out;
    // The output must begin with the first block: its header, then its top candidate.
    EXPECT_EQ(run.out.rfind("# sure\t答案:弹琴复长啸\n1.000\t独坐幽篁里,下一句是什么?【弹琴复长啸】\n", 0),
              0u)
        << run.out;

    // A NUL after the last question adds none; no input at all is no question.
    EXPECT_EQ(BlockHeaders(RunInProcess({"match", "--batch"}, "相对论\0"s).out, closed).size(), 1u);
    // No input at all yields no block and no output.
    EXPECT_EQ(RunInProcess({"match", "--batch"}).out, "");
}

TEST(CliMatch, ABatchStopsWithTwoOnInputThatCannotBeRead) {
    test::TempDir dir;
    // A directory opened for reading gives a stream whose reads fail, passed as standard input.
    std::FILE* folder = std::fopen(dir.Path().c_str(), "r");
    ASSERT_NE(folder, nullptr);
    const test::CliRun unreadable = RunInProcess({"match", "--batch"}, {}, folder);
    std::fclose(folder);
    EXPECT_EQ(unreadable.exitCode, 2);
    EXPECT_EQ(unreadable.err, "zhidu-cli: cannot read standard input: Is a directory\n");

    // 1,100,000 bytes with no NUL are refused as input: exit 2, with a hint that questions are
    // separated by NUL bytes.
    const test::CliRun endless = RunInProcess({"match", "--batch"}, std::string(1'100'000, 'a'));
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_NE(endless.err.find("questions are separated by NUL bytes"), std::string::npos) << endless.err;

    // Each misuse exits 2: a question argument together with --batch, --batch on ocr, and --dedupe
    // with --batch.
    for (const std::vector<std::string>& misuse : {std::vector<std::string>{"match", "--batch", "床前明月光"},
                                                   {"ocr", "--batch"},
                                                   {"match", "--batch", "--dedupe"}}) {
        // The last argument names each case in a failure.
        SCOPED_TRACE(misuse.back());
        EXPECT_EQ(RunInProcess(misuse).exitCode, 2);
    }
}

} // namespace
} // namespace zhidu
