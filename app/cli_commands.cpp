// zhidu-cli's commands: the program's search and bank tools for scripts, on the same core as the window.
#include "app/cli_commands.h"

#include "app/cli_answers.h"
#include "app/cli_bank_files.h"
#include "app/cli_io.h"
#include "app/cli_options.h"
#include "bank/embedded_banks.h"
#include "commands/delete_duplicates.h"
#include "commands/duplicate_statistics.h"
#include "commands/load_bank.h"
#include "commands/question_file.h"
#include "commands/symbol_processing.h"
#include "platform/input_decoding.h"
#include "platform/input_file.h"
#include "platform/owned_file.h"
#include "platform/terminal_language.h"
#include "search/bank_text_search.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace zhidu {
namespace {

using namespace cli;

// The English help, printed by RunCommand: to standard output with exit 0 for --help or -h, to the
// error stream with exit 2 when no argument is given; ASCII only, so it is written without
// conversion.
constexpr const char* kUsage =
    "Usage:\n"
    "  zhidu-cli search [--main FILE] [--check FILE] [--dedupe] [--gbk] [--] TEXT\n"
    "  zhidu-cli match [--main FILE] [--check FILE] [--top N] [--gbk] [--] TEXT\n"
    "  zhidu-cli match --batch [--main FILE] [--check FILE] [--top N] [--gbk] < QUESTIONS\n"
    "  zhidu-cli ocr [--main FILE] [--check FILE] [--top N] [--gbk] [--] IMAGE\n"
    "  zhidu-cli ocr --batch [--main FILE] [--check FILE] [--top N] [--gbk] [--] IMAGE...\n"
    "  zhidu-cli normalize IN OUT\n"
    "  zhidu-cli dedupe IN OUT\n"
    "  zhidu-cli stats BANK OUTDIR\n"
    "  zhidu-cli import FILE [OUT]\n"
    "  zhidu-cli --help | --version\n"
    "\n"
    "search  Lists the bank lines that contain TEXT, or whose pinyin initials contain it, as the\n"
    "        window's search does: main-bank hits first, then check-bank hits marked \"(QQvu)\",\n"
    "        in the order found, then a last line \"总共N道\". TEXT is read in the terminal's\n"
    "        encoding and brought into standard form (upper case, ASCII punctuation, no spaces).\n"
    "        Without options the banks built into the program are searched.\n"
    "  --main FILE   search the bank FILE (GBK, one question【answer】 per line) instead of\n"
    "                the built-in default bank; its lines are read as the window imports them\n"
    "  --check FILE  search the check list FILE (lines as written) instead of the built-in second bank\n"
    "  --dedupe      list each distinct hit once (the window's \"去除搜索重复\")\n"
    "  --gbk         write raw GBK with CR LF line ends instead of UTF-8 with LF\n"
    "\n"
    "match   Answers TEXT, a question as a screen shows it (a question number, a type tag such\n"
    "        as 【单选题】, options after it and recognition errors are allowed), from the banks:\n"
    "        prints the best N candidate lines (default 5), best first, each as its score (0 to 1)\n"
    "        and a tab before the line; check-bank lines are marked \"(QQvu)\". Only lines that\n"
    "        score above 0.5 are candidates. The verdict goes to the error stream as one line:\n"
    "        \"sure: 答案:B 孟浩然\" (the answer, after its option letter when the question shows\n"
    "        options), \"unsure: \" and the reason, or \"no match\".\n"
    "        Exit code 0 sure, 3 unsure, 1 no match, 2 when the arguments are wrong, a file\n"
    "        cannot be read or the --main file changed while it was read (no line of it is\n"
    "        printed then). --main, --check and --gbk as for search.\n"
    "  --top N       list at most N lines\n"
    "  --batch       read the banks once and answer every question on standard input, the\n"
    "                questions separated by NUL bytes (printf 'q1\\0q2'); each gets a block on\n"
    "                standard output: \"# sure\" and a tab before the answer, \"# unsure\" and a tab\n"
    "                before the reason, or \"# none\"; then its candidate lines and an empty line.\n"
    "                Exit code 0, or 2 when the input cannot be read.\n"
    "\n"
    "ocr     Recognises the question in the picture IMAGE (PNG, JPEG, BMP, TIFF or PNM, at most\n"
    "        4000000 pixels) and prints the recognised text in standard form on the first line,\n"
    "        then answers it as match does, with the same verdicts and exit codes; 2 also when\n"
    "        the picture cannot be read or recognised (the reason is printed: a missing file, a\n"
    "        picture too large, recognition that took too long, the recognition module or its\n"
    "        data, tesseract-ocr-chi-sim, missing). Options as for match.\n"
    "  --batch       answer every IMAGE named, loading the banks and the recogniser once: a block\n"
    "                per picture as for match --batch, \"# error\" for one that cannot be read\n"
    "                (then the exit code is 2).\n"
    "\n"
    "normalize  Writes every line of IN in standard form and lower case to OUT (the window's\n"
    "           symbol processing, which writes 题库符号处理.txt).\n"
    "dedupe     Reads the bank IN as the window imports it, deletes every line that an earlier\n"
    "           line contains (the window's 删除重复) and writes the rest to OUT.\n"
    "stats      Reads the bank BANK as the window imports it and writes the duplicate statistics,\n"
    "           重复字母表.txt and 发现的重复文本.txt, into the folder OUTDIR.\n"
    "import     Reads the questions of FILE, a file of questions as people are given them: a Word\n"
    "           document (.docx), a spreadsheet (.xlsx, every sheet), a PDF with a text layer, or\n"
    "           a text (.txt; .csv as rows of cells) in GBK, UTF-8 or UTF-16, numbered or not,\n"
    "           with lettered options and the answer on its own line, in the question's brackets\n"
    "           or in an answer key at the end, or as rows under a heading (题目, A, B, 答案).\n"
    "           Writes one bank line per question (the question and its options, the answer in\n"
    "           【】: letters, 对 or 错, or the text) to OUT, or to standard output, as GBK with\n"
    "           CR LF. The summary goes to the error stream: the questions found and stored, and\n"
    "           each one lacking an answer or unreadable, with its place. Exit code 0 when a\n"
    "           question was stored, 1 when none was, 2 when FILE cannot be read.\n"
    "\n"
    "Every file is read and written as GBK; written files end each line with CR LF. A file read\n"
    "may end its lines with CR LF, LF or CR: one with CR LF anywhere is split at CR LF alone, one\n"
    "without at LF, and one with neither at CR.\n";

// The same, for a Chinese locale (MessagesInChinese), in UTF-8 until written.
constexpr const char* kUsageChinese =
    "用法:\n"
    "  zhidu-cli search [--main FILE] [--check FILE] [--dedupe] [--gbk] [--] TEXT\n"
    "  zhidu-cli match [--main FILE] [--check FILE] [--top N] [--gbk] [--] TEXT\n"
    "  zhidu-cli match --batch [--main FILE] [--check FILE] [--top N] [--gbk] < QUESTIONS\n"
    "  zhidu-cli ocr [--main FILE] [--check FILE] [--top N] [--gbk] [--] IMAGE\n"
    "  zhidu-cli ocr --batch [--main FILE] [--check FILE] [--top N] [--gbk] [--] IMAGE...\n"
    "  zhidu-cli normalize IN OUT\n"
    "  zhidu-cli dedupe IN OUT\n"
    "  zhidu-cli stats BANK OUTDIR\n"
    "  zhidu-cli import FILE [OUT]\n"
    "  zhidu-cli --help | --version\n"
    "\n"
    "search  列出包含 TEXT 或其拼音首字母包含 TEXT 的题库行，与窗口的搜索相同: 先列主题库的行，\n"
    "        再列标有\"(QQvu)\"的核对题库的行，按找到的顺序，最后一行为\"总共N道\"。TEXT 按终端的\n"
    "        编码读取，并化为标准形式(大写、半角标点、去掉空格)。不加选项时搜索程序内置的题库。\n"
    "  --main FILE   搜索题库文件 FILE(GBK，每行一道 题目【答案】)而不是内置的默认题库；\n"
    "                其中的行按窗口导入的方式读取\n"
    "  --check FILE  搜索核对清单 FILE(行按原样)而不是内置的第二个题库\n"
    "  --dedupe      每个不同的结果只列一次(窗口的\"去除搜索重复\")\n"
    "  --gbk         输出 GBK 原文，行尾为 CR LF，而不是 UTF-8 与 LF\n"
    "\n"
    "match   从题库中回答 TEXT，即屏幕上显示的题目(可以带题号、【单选题】之类的题型标签、其后的\n"
    "        选项和识别错字): 输出最好的 N 个候选行(默认 5 个)，最好的在前，每行为得分(0 到 1)、\n"
    "        一个制表符和该行；核对题库的行标有\"(QQvu)\"。只有得分高于 0.5 的行是候选。结论作为\n"
    "        一行写到错误输出: \"sure: 答案:B 孟浩然\"(题目带选项时答案前有选项字母)，\"unsure: \"\n"
    "        及原因，或 \"no match\"。\n"
    "        退出码: 确定为 0，无把握为 3，没有相符的为 1，参数错误或文件读不出为 2。\n"
    "        --main、--check 和 --gbk 同 search。\n"
    "  --top N       最多列出 N 行\n"
    "  --batch       只读一次题库，回答标准输入中的每道题，题目之间以 NUL 字节分隔\n"
    "                (printf 'q1\\0q2')；每道题在标准输出上得到一段: \"# sure\"、制表符和答案，\n"
    "                \"# unsure\"、制表符和原因，或 \"# none\"；然后是候选行和一个空行。\n"
    "                退出码为 0，输入读不出时为 2。\n"
    "\n"
    "ocr     识别图片 IMAGE(PNG、JPEG、BMP、TIFF 或 PNM，最多 4000000 像素)中的题目，第一行\n"
    "        输出识别出的文字的标准形式，然后像 match 那样回答，结论和退出码相同；图片读不出或\n"
    "        无法识别时也为 2(并写出原因: 文件不存在、图片过大、识别超时、缺少识别模块或识别数据\n"
    "        tesseract-ocr-chi-sim)。选项同 match。\n"
    "  --batch       回答列出的每个 IMAGE，题库和识别器只载入一次: 每张图片一段，同 match --batch；\n"
    "                读不出的图片为 \"# error\"(此时退出码为 2)。\n"
    "\n"
    "normalize  把 IN 的每一行化为标准形式并转为小写，写到 OUT(窗口的符号处理，写出\n"
    "           题库符号处理.txt)。\n"
    "dedupe     按窗口导入的方式读取题库 IN，删除被前面某一行包含的每一行(窗口的删除重复)，\n"
    "           把其余的行写到 OUT。\n"
    "stats      按窗口导入的方式读取题库 BANK，把重复统计 重复字母表.txt 和 发现的重复文本.txt\n"
    "           写到文件夹 OUTDIR。\n"
    "\n"
    "所有文件都按 GBK 读写；写出的文件每行以 CR LF 结尾。\n";

// The search over a GBK main-bank file read in pieces, never held whole.
FileSearch SearchFileInPieces(const InputFile& mainFile, std::string_view checkText, std::string_view text,
                              bool dedupe, const HitSink& sink, std::optional<std::size_t>& endMarkAt) {
    // A main-bank file that is not read in pieces gives kNotApplicable, which Search takes as the
    // sign to read the whole text instead; endMarkAt is then left unset.
    if (!ReadsInPieces(mainFile)) return FileSearch::kNotApplicable;
    // Hits reach `sink` as they are found, so they are printed before the whole file has been
    // read; endMarkAt is set only when an end mark cut the text short.
    return SearchBankFile(mainFile.Size(), ReaderOf(mainFile), checkText, text, dedupe, sink, &endMarkAt);
}

// The main file is opened and the check text read before TEXT is converted, so a bad bank argument
// fails before anything is printed; hits are printed as found and counted, then the count line
// closes the output.
int Search(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const SearchOptions options = ParseSearchOptions(BankCommand::Search, args);
    // Opened once here; the same handle decides whether the search reads in pieces and, if so, is
    // read by it.
    const std::optional<InputFile> mainFile =
        options.mainFile ? std::optional(OpenBankFile(*options.mainFile)) : std::nullopt;
    const GbkText checkText =
        options.checkFile ? ReadWholeFile(*options.checkFile, err) : GbkText(SecondBank());
    // The query is brought into standard form so that it compares with bank lines in the same form
    // as the window's search does.
    const GbkText text = ToStandardForm(TextArgument(options.operands[0], err));
    Output output(out, options.gbk);
    // Counts every line passed to `print`, check-bank hits included; the closing count line itself
    // goes straight to output and is not counted.
    std::int32_t count = 0;
    // One sink serves both search paths, so the count and the order of lines are the same
    // whichever path runs.
    const HitSink print = [&](std::string_view hit) {
        output.Line(hit);
        ++count;
    };
    std::optional<std::size_t> endMarkAt;
    // Without --main there is no file to read in pieces, and the built-in default bank is searched
    // whole below.
    const FileSearch inPieces =
        mainFile ? SearchFileInPieces(*mainFile, checkText, text, options.dedupe, print, endMarkAt)
                 : FileSearch::kNotApplicable;
    // A read error ends the command with a Failure, so the count line is never written for a
    // partly read bank.
    if (inPieces == FileSearch::kReadError) {
        throw Failure{"cannot read '" + *options.mainFile + "': " + mainFile->ReadError().Reason()};
    }
    // The end-mark warning goes to the error stream after the in-pieces search and before any
    // whole-text search.
    if (endMarkAt) WarnAboutEndMark(err, *options.mainFile, *endMarkAt);
    // kNotApplicable covers both cases: no --main file, or a main file that is not read in pieces.
    if (inPieces == FileSearch::kNotApplicable) {
        // A UTF-8 or UTF-16 bank: its whole text, converted.
        const GbkText mainText = mainFile ? ReadWholeFile(*options.mainFile, err) : GbkText(DefaultBank());
        SearchBankText(mainText, checkText, text, options.dedupe, print);
    }
    // The count as the window's count label shows it.
    output.Line(JoinTexts({texts::kCountPrefix, IntToText(count), texts::kCountSuffix}));
    // Flushed before returning so every line has reached `out` before RunCli's caller goes on.
    output.Flush();
    return 0;
}

// Why a file of questions could not be read, for a Failure.
std::string QuestionFileFailure(const QuestionFile& file) {
    // Checked before `failure`, so an old binary Word or Excel file gets this reason whatever
    // `failure` holds.
    if (file.unsupported) return "an old binary Word or Excel file: save it as .docx or .xlsx";
    switch (file.failure) {
    case DocumentFailure::Damaged:
        return "damaged, or not a .docx, .xlsx or PDF file";
    case DocumentFailure::Encrypted:
        return "encrypted";
    case DocumentFailure::TooLarge:
        return "too large: a document over 64 MB or unpacking to more than 200 MB, too many entries or "
               "pages, or a text of questions over 16 MB";
    case DocumentFailure::WithoutText:
        return "the PDF holds no text, it may be a scan";
    // The reader's own reason is passed on unchanged, as it already names what is missing.
    case DocumentFailure::ModuleMissing:
        return file.reason;
    case DocumentFailure::None:
        break;
    }
    // An empty string means the file was read; Import throws only for a non-empty reason.
    return {};
}

// Reads the raw bytes, closes the file, parses the questions, writes the summary to the error
// stream, then writes the bank lines to OUT or standard output; the exit code depends only on
// whether any question was stored.
int Import(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    if (args.empty() || args.size() > 2)
        throw Failure{"import needs FILE and perhaps OUT (see zhidu-cli --help)"};
    FileError error;
    // DenyNone lets other programs keep the file open, or open it, while it is read here.
    OwnedFile opened(OpenFile(FileArgument(args[0], "read"), OpenMode::Read, ShareMode::DenyNone, &error));
    if (!opened) throw Failure{"cannot read '" + args[0] + "': " + error.Reason()};
    std::optional<ByteBuffer> bytes = ReadRawBytes(opened.get(), &error);
    // The file is closed as soon as its bytes are held, before the slower parsing, and before the
    // read result is checked.
    opened.reset();
    if (!bytes) throw Failure{"cannot read '" + args[0] + "': " + error.Reason()};
    const QuestionFile file = ReadQuestionFile(FileArgument(args[0], "read"), std::move(*bytes));
    if (const std::string why = QuestionFileFailure(file); !why.empty())
        throw Failure{"cannot read '" + args[0] + "': " + why};
    const ImportedQuestions& questions = file.questions;
    // The largest size_t is passed as the limit so that the summary is not cut short by a count.
    PrintInTerminalEncoding(err, ImportSummary(questions, std::numeric_limits<std::size_t>::max()));
    // Characters GBK cannot hold were replaced by '?'; the count tells the user how many lines may
    // read differently from the source.
    if (questions.replaced > 0) {
        std::fprintf(err, "zhidu-cli: %s: converted to GBK, %zu characters replaced by '?'\n",
                     args[0].c_str(), questions.replaced);
    }
    const GbkText lines = ImportedBankText(questions);
    if (args.size() == 2) {
        WriteWholeFile(args[1], lines, err);
    } else {
        // Always raw GBK with CR LF here, whatever the terminal, as the help text promises for
        // standard output.
        Output output(out, true);
        for (const ImportedQuestion& question : questions.stored)
            output.Line(question.line);
        output.Flush();
    }
    // Exit 1 when nothing was stored, for example a file whose every question lacks an answer; 0
    // as soon as one question was stored.
    return questions.stored.empty() ? 1 : 0;
}

// Dispatches on the first argument; each command gets the arguments after it, and any Failure it
// throws is turned into a message and exit code 2 by RunCli.
int RunCommand(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
    // With no arguments the usage is an error: it goes to the error stream with exit 2; an
    // explicit --help or -h prints it to standard output with exit 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        // The Chinese help is held as UTF-8 and converted for the terminal; the English one is
        // ASCII and printed as it is.
        const std::string usage = MessagesInChinese() ? ForTerminal(kUsageChinese) : kUsage;
        std::fputs(usage.c_str(), args.empty() ? err : out);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::fprintf(out, "zhidu-cli %s\n", ZHIDU_VERSION);
        return 0;
    }
    // `rest` drops the command name, so every command sees only its own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "search") return Search(rest, out, err);
    // match and ocr have their options parsed here, while search parses its own inside Search.
    if (args[0] == "match") return Match(ParseSearchOptions(BankCommand::Match, rest), in, out, err);
    if (args[0] == "ocr") return Ocr(ParseSearchOptions(BankCommand::Ocr, rest), out, err);
    if (args[0] == "normalize") return Normalize(rest, err);
    if (args[0] == "dedupe") return Dedupe(rest, err);
    if (args[0] == "stats") return Stats(rest, err);
    if (args[0] == "import") return Import(rest, out, err);
    // An unknown command is a Failure like any other bad argument, so it also exits with 2.
    throw Failure{"unknown command '" + args[0] + "' (see zhidu-cli --help)"};
}

} // namespace

// Every Failure and out-of-memory error from any command ends as one "zhidu-cli:" line on the
// error stream and exit code 2; other exceptions are not caught here.
int RunCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
    try {
        return RunCommand(args, in, out, err);
    } catch (const Failure& failure) {
        std::fprintf(err, "zhidu-cli: %s\n", failure.message.c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("zhidu-cli: out of memory\n", err);
    }
    // Reached only after one of the two catches above; every normal return passes through
    // RunCommand's result.
    return 2;
}

} // namespace zhidu
