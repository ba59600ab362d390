// zhidu-cli run as a real process.
#include "tests/support/gbk_literal.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace zhidu {
namespace {

using test::Gbk;

using Result = test::CommandResult;

// Runs zhidu-cli with `args` (already quoted for the shell); stderr goes to the output too.
// The arguments are UTF-8, whatever the locale the tests run in.
Result RunCli(const std::string& args) {
    // LC_ALL=C.UTF-8 makes the tool read its arguments as UTF-8, and 2>&1 puts any error message
    // into `out`.
    return test::RunCommand("LC_ALL=C.UTF-8 " + std::string(ZHIDU_CLI) + " " + args + " 2>&1");
}

// As RunCli, with standard output alone (match prints its verdict on the error stream).
Result RunCliOutput(const std::string& args) {
    return test::RunCommand("LC_ALL=C.UTF-8 " + std::string(ZHIDU_CLI) + " " + args + " 2>/dev/null");
}

// Single quotes keep spaces, newlines and Chinese text as one shell word.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

TEST(Cli, SearchesTheEmbeddedBanksByTextAndInitials) {
    const Result byText = RunCli("search 善提本无树");
    // stbws is made of the first letters of the pinyin of 善提本无树, so both searches must find the
    // same line.
    const Result byKey = RunCli("search stbws");
    EXPECT_EQ(byText.exitCode, 0);
    EXPECT_NE(byText.out.find("\"善提本无树\""), std::string::npos) << byText.out;
    EXPECT_NE(byKey.out.find("\"善提本无树\""), std::string::npos) << byKey.out;
    EXPECT_NE(byKey.out.rfind("总共"), std::string::npos);
    // "--" ends the options; a text that matches nothing prints only the count line.
    EXPECT_EQ(RunCli("search -- zzzzqqqq").out, "总共0道\n");
}

TEST(Cli, LoadsBankAndCheckFilesAsTheWindowDoes) {
    test::TempDir dir;
    // A quoted pair, full-width punctuation, and a line repeated in another case.
    const auto bank =
        dir.Write("bank.txt", Gbk("\"问题 一\"=\"答案\"\r\n问题二，是？【答】\r\n问题二,是?【答】\r\n"));
    const auto check = dir.Write("check.txt", Gbk("问题x【y】\r\n"));
    const std::string files = "--main " + Quote(bank.string()) + " --check " + Quote(check.string());
    // The quoted pair becomes 问题一【答案】, with its space dropped; full-width ，？ become ,?; and the
    // check bank's line is printed behind (QQvu).
    EXPECT_EQ(RunCli("search " + files + " 问题").out,
              "问题一【答案】\n问题二,是?【答】\n问题二,是?【答】\n(QQvu)问题x【y】\n总共4道\n");
    // --dedupe keeps one of the two 问题二 lines, which differ only in their punctuation's width.
    EXPECT_EQ(RunCli("search --dedupe " + files + " 问题二").out, "问题二,是?【答】\n总共1道\n");
    const Result gbk = RunCli("search --gbk " + files + " 问题一");
    // With --gbk the output is GBK bytes, and each line ends with CR LF.
    EXPECT_EQ(gbk.out, Gbk("问题一【答案】\r\n总共1道\r\n"));
}

TEST(Cli, ReadsAnyFileAndRefusesMissingOnes) {
    test::TempDir dir;
    std::string binary;
    for (int b = 1; b < 256; ++b)
        binary.push_back(static_cast<char>(b));
    // Every byte value from 1 to 255, then a NUL and a tail: search must still exit 0.
    const auto file = dir.Write("binary.bin", binary + std::string("\0tail", 5));
    EXPECT_EQ(RunCli("search --main " + Quote(file.string()) + " X").exitCode, 0);
    const Result missing = RunCli("search --main " + Quote((dir.Path() / "none.txt").string()) + " X");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.out.find("none.txt': No such file or directory"), std::string::npos) << missing.out;
    // A size of 0 is what the system reports for /proc files, whose text is made as it is read.
    const Result proc = RunCli("search --main /proc/version linux");
    // /proc/version begins "Linux version", which the search prints normalized as LINUXVERSION.
    EXPECT_TRUE(proc.out.starts_with("LINUXVERSION") && proc.out.ends_with("总共1道\n")) << proc.out;
    EXPECT_NE(RunCli("search").exitCode, 0);
    EXPECT_NE(RunCli("frobnicate").exitCode, 0);
    EXPECT_EQ(RunCli("--help").exitCode, 0);
}

// Runs a shell command line with the tool's path in $CLI; returns the exit code and what reached the
// error stream.
Result RunShell(const std::string& line) {
    // Inside sh, 2>&1 first points stderr at the pipe, then >/dev/null sends stdout away, so only
    // error text is read back.
    const std::string command =
        "CLI=" + std::string(ZHIDU_CLI) + " sh -c " + Quote("(" + line + ") 2>&1 >/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    Result result;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A run ended by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Cli, OutputThatCannotBeWrittenAndMemoryThatRunsOutEndWithAMessage) {
    // Every write to /dev/full fails with ENOSPC.
    const Result full = RunShell("$CLI search stbws >/dev/full");
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_EQ(full.out, "zhidu-cli: cannot write to standard output: No space left on device\n");
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer reserves far more address space than the limit
    test::TempDir dir;
    // 40 << 20 is 41943040 bytes of 'a', against a limit of 60000 KB (about 58.6 MiB) of address
    // space.
    const auto big = dir.Write("big.txt", std::string(40 << 20, 'a') + "\r\n");
    const auto out = dir.Write("out.txt", "old");
    const Result starved =
        RunShell("ulimit -v 60000; $CLI normalize " + Quote(big.string()) + " " + Quote(out.string()));
    EXPECT_EQ(starved.exitCode, 2);
    EXPECT_EQ(starved.out, "zhidu-cli: out of memory\n");
    // Running out of memory must leave the old output file in place.
    EXPECT_EQ(test::TempDir::Read(out), "old");
#endif
}

TEST(Cli, NormalizeDedupeAndStatsWriteGbkFiles) {
    test::TempDir dir;
    // The last line has no line end, and one line repeats; normalize adds the CR LF, and dedupe
    // keeps one copy.
    const auto in = dir.Write("in.txt", Gbk("ＡＢ，问　题\r\n长短【甲】\r\n长短【甲】\r\n长 短2【乙】"));
    const std::string out = (dir.Path() / "out.txt").string();
    ASSERT_EQ(RunCli("normalize " + Quote(in.string()) + " " + Quote(out)).exitCode, 0);
    // normalize turns ＡＢ into lowercase ab, drops the full-width space and the plain space in "长
    // 短2", and makes the full-width comma ASCII.
    EXPECT_EQ(test::TempDir::Read(out), Gbk("ab,问题\r\n长短【甲】\r\n长短【甲】\r\n长短2【乙】\r\n"));
    ASSERT_EQ(RunCli("dedupe " + Quote(in.string()) + " " + Quote(out)).exitCode, 0);
    // dedupe prints AB in capitals and drops the repeated 长短【甲】.
    EXPECT_EQ(test::TempDir::Read(out), Gbk("AB,问题\r\n长短【甲】\r\n长短2【乙】\r\n"));
    ASSERT_EQ(RunCli("stats " + Quote(in.string()) + " " + Quote(dir.Path().string())).exitCode, 0);
    EXPECT_EQ(test::TempDir::Read(dir.Path() / "重复字母表.txt"), Gbk("CDJ\r\n重复题目字母[1]个"));
    EXPECT_EQ(test::TempDir::Read(dir.Path() / "发现的重复文本.txt"),
              Gbk("CDJ\r\n长短【甲】\r\n长短【甲】\r\n重复题目[1]道"));
    // stats into a folder that does not exist fails, and normalize fails without an output path.
    EXPECT_NE(RunCli("stats " + Quote(in.string()) + " /nonexistent-zhidu-dir").exitCode, 0);
    EXPECT_NE(RunCli("normalize " + Quote(in.string())).exitCode, 0);
}

TEST(Cli, ImportWritesBankLinesAndReportsWhatItCouldNotStore) {
    test::TempDir dir;
    const std::string files = ZHIDU_QUESTION_FILES;
    const std::string out = (dir.Path() / "out.txt").string();
    const Result docx = RunCli("import " + Quote(files + "/layouts.docx") + " " + Quote(out));
    EXPECT_EQ(docx.exitCode, 0);
    // The summary goes to stdout: 11 questions found, 10 importable, and one without an answer,
    // named by its paragraph.
    EXPECT_EQ(docx.out, "找到11题, 可导入10题, 缺答案1题, 无法读取0题\n缺答案:第25段 没有答案的题目是什么\n");
    const std::string written = test::TempDir::Read(out);
    EXPECT_TRUE(written.starts_with(Gbk("我国的火警电话是( ) A.110 B.119 C.120 D.122【B】\r\n"))) << written;
    // Exactly ten lines are written, one for each importable question.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 10);
    // With no output file, the bank lines themselves go to stdout.
    const Result toOutput = RunCliOutput("import " + Quote(files + "/layouts.xlsx"));
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_TRUE(toOutput.out.starts_with(Gbk("我国的火警电话是( ) A.110"))) << toOutput.out;
    const auto none = dir.Write("none.txt", Gbk("1.甲是什么\r\nA.一 B.二\r\n"));
    // A file in which no question has an answer exits 1.
    EXPECT_EQ(RunCliOutput("import " + Quote(none.string())).exitCode, 1);
    const Result scan = RunCli("import " + Quote(files + "/scanned.pdf"));
    EXPECT_EQ(scan.exitCode, 2);
    EXPECT_NE(scan.out.find("the PDF holds no text"), std::string::npos) << scan.out;
    EXPECT_EQ(RunCli("import").exitCode, 2);
}

TEST(Cli, MatchListsTheBestLinesWithTheirScores) {
    const Result best = RunCliOutput(
        "match --top 2 " + Quote("12.【单选题】床前明月光，下一句是什么？\nA.疑是地上霜\nB.举头望明月"));
    EXPECT_EQ(best.exitCode, 0);
    // The number and the 【单选题】 tag before the question, and its options, are dropped, so the bank
    // line scores 1.000.
    EXPECT_EQ(best.out.rfind("1.000\t床前明月光,下一句是什么?【疑是地上霜】\n", 0), 0U) << best.out;
    // --top 2 limits the output to two lines.
    EXPECT_EQ(std::count(best.out.begin(), best.out.end(), '\n'), 2);
    test::TempDir dir;
    std::string seven;
    for (const char* last : {"一", "二", "三", "四", "五", "六", "七"})
        seven += Gbk(std::string("甲乙丙丁戊己庚") + last + "【答】\r\n");
    const Result byDefault =
        RunCliOutput("match --main " + Quote(dir.Write("seven.txt", seven).string()) + " -- 甲乙丙丁戊己庚");
    // Without --top, five of the seven lines are printed.
    EXPECT_EQ(std::count(byDefault.out.begin(), byDefault.out.end(), '\n'), 5) << byDefault.out;

    const auto bank = dir.Write("bank.txt", Gbk("江枫渔火对愁眠,上一句是?【月落乌啼霜满天】\r\n"));
    const auto check = dir.Write("check.txt", Gbk("江枫渔火对愁眠,下一句是?【姑苏城外寒山寺】\r\n"));
    const std::string files = "--main " + Quote(bank.string()) + " --check " + Quote(check.string());
    // 悉 typed for 愁 may be another question: the check bank's line comes first, unsure.
    const Result both = RunCliOutput("match " + files + " --gbk 江枫渔火对悉眠，下一句是");
    EXPECT_EQ(both.exitCode, 3);
    // The text between the first tab and the first CR LF (a GBK line end under --gbk) is the top
    // line without its score.
    EXPECT_EQ(both.out.substr(both.out.find('\t') + 1, both.out.find("\r\n") - both.out.find('\t') - 1),
              Gbk("(QQvu)江枫渔火对愁眠,下一句是?【姑苏城外寒山寺】"))
        << both.out;
}

TEST(Cli, MatchExitsOneWhenNothingIsLikeTheTextAndTwoOnMisuse) {
    const Result none = RunCliOutput("match 相对论是谁提出的");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    // Misuse exits 2: no text, --top 0, a --top that is not a number, --dedupe given to match, and
    // a missing bank.
    EXPECT_EQ(RunCli("match").exitCode, 2);
    EXPECT_EQ(RunCli("match --top 0 床前明月光").exitCode, 2);
    EXPECT_EQ(RunCli("match --top x 床前明月光").exitCode, 2);
    EXPECT_EQ(RunCli("match --dedupe 床前明月光").exitCode, 2);
    EXPECT_EQ(RunCli("match --main /nonexistent-zhidu/bank.txt 床前明月光").exitCode, 2);
    EXPECT_NE(
        RunCli("--help").out.find("zhidu-cli match [--main FILE] [--check FILE] [--top N] [--gbk] [--] TEXT"),
        std::string::npos);
}

} // namespace
} // namespace zhidu
