// zhidu-cli's commands: the program's search and bank tools for scripts, on the same core as the window.
#include "app/cli_commands.h"

#include "app/cli_io.h"
#include "bank/embedded_banks.h"
#include "commands/delete_duplicates.h"
#include "commands/duplicate_statistics.h"
#include "commands/load_bank.h"
#include "commands/symbol_processing.h"
#include "platform/input_decoding.h"
#include "platform/input_file.h"
#include "platform/text_recognition.h"
#include "search/bank_text_search.h"
#include "search/answer_choice.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

namespace zhidu {
namespace {

using namespace cli;

constexpr const char* kUsage =
    "Usage:\n"
    "  zhidu-cli search [--main FILE] [--check FILE] [--dedupe] [--gbk] [--] TEXT\n"
    "  zhidu-cli match [--main FILE] [--check FILE] [--top N] [--gbk] [--] TEXT\n"
    "  zhidu-cli ocr [--top N] IMAGE\n"
    "  zhidu-cli normalize IN OUT\n"
    "  zhidu-cli dedupe IN OUT\n"
    "  zhidu-cli stats BANK OUTDIR\n"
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
    "match   Lists the bank lines most like TEXT, a question as a screen shows it: a question\n"
    "        number, a type tag such as 【单选题】, options after it and recognition errors are\n"
    "        allowed. Prints the best N lines (default 5), best first, each as its score (0 to 1)\n"
    "        and a tab before the line; check-bank lines are marked \"(QQvu)\". Only lines that\n"
    "        score above 0.5 are listed. Exit status 0 when a line is listed, 1 when none\n"
    "        is, 2 when the arguments are wrong or a file cannot be read.\n"
    "        --main, --check and --gbk as for search.\n"
    "  --top N       list at most N lines\n"
    "\n"
    "ocr     Recognises the question in the picture IMAGE (PNG or JPEG) and prints the recognised\n"
    "        text in standard form on the first line, then the N best-matching lines of the\n"
    "        built-in banks (default 5), best first, each after its score and a tab. Exit code 0\n"
    "        when a line matched, 1 when none did, 2 when the picture or the recogniser's data\n"
    "        (tesseract-ocr-chi-sim) could not be read.\n"
    "\n"
    "normalize  Writes every line of IN in standard form and lower case to OUT (the window's\n"
    "           symbol processing, which writes 题库符号处理.txt).\n"
    "dedupe     Reads the bank IN as the window imports it, deletes every line that an earlier\n"
    "           line contains (the window's 删除重复) and writes the rest to OUT.\n"
    "stats      Reads the bank BANK as the window imports it and writes the duplicate statistics,\n"
    "           重复字母表.txt and 发现的重复文本.txt, into the folder OUTDIR.\n"
    "\n"
    "Every file is read and written as GBK; written files end each line with CR LF.\n";

struct SearchOptions {
    std::optional<std::string> mainFile;
    std::optional<std::string> checkFile;
    bool dedupe = false;
    std::size_t top = 5;
    bool gbk = false;
    std::optional<std::string> text;
};

// The number after --top: a whole number from 1 up.
std::optional<std::size_t> ParseTop(const std::string& arg) {
    if (arg.empty() || arg.size() > 9 || arg.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const auto top = static_cast<std::size_t>(std::stoul(arg));
    return top > 0 ? std::optional(top) : std::nullopt;
}

// The options of `search` (with --dedupe) or of `match` (with --top N).
std::optional<SearchOptions> ParseSearch(const std::vector<std::string>& args, bool match,
                                         std::string& error) {
    SearchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--main" && hasValue) {
            options.mainFile = args[++i];
        } else if (arg == "--check" && hasValue) {
            options.checkFile = args[++i];
        } else if (arg == "--dedupe" && !match) {
            options.dedupe = true;
        } else if (arg == "--top" && match && hasValue && ParseTop(args[i + 1])) {
            options.top = *ParseTop(args[++i]);
        } else if (arg == "--gbk") {
            options.gbk = true;
        } else if (arg == "--" && i + 2 == args.size()) {
            options.text = args[i + 1];
            break;
        } else if (arg.rfind("--", 0) != 0 && i + 1 == args.size()) {
            options.text = arg;
        } else {
            error = "unexpected argument '" + arg + "' (see zhidu-cli --help)";
            return std::nullopt;
        }
    }
    if (!options.text) {
        error = std::string(match ? "match" : "search") + " needs a TEXT (see zhidu-cli --help)";
        return std::nullopt;
    }
    return options;
}

// The search over a GBK main-bank file read in pieces, never held whole. A file the system reports
// as empty may make its text as it is read (/proc/cpuinfo): that one is read whole, to its end.
FileSearch SearchFileInPieces(const InputFile& mainFile, std::string_view checkText, std::string_view text,
                              bool dedupe, const HitSink& sink, std::optional<std::size_t>& endMarkAt) {
    if (mainFile.Size() == 0) return FileSearch::kNotApplicable;
    std::string prefix(std::min<std::size_t>(mainFile.Size(), 16 * 1024), '\0');
    prefix.resize(mainFile.ReadAt(0, prefix.data(), prefix.size()));
    if (!StartsAsGbk(prefix)) return FileSearch::kNotApplicable;
    const ReadAt read = [&mainFile](std::size_t offset, char* into, std::size_t count) {
        return mainFile.ReadAt(offset, into, count);
    };
    return SearchBankFile(mainFile.Size(), read, checkText, text, dedupe, sink, &endMarkAt);
}

std::optional<InputFile> OpenBankFile(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    FileError error;
    std::optional<InputFile> file = InputFile::Open(FileArgument(*path, "read"), &error);
    if (!file) throw Failure{"cannot read '" + *path + "': " + error.Reason()};
    return file;
}

int Search(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::string error;
    const std::optional<SearchOptions> options = ParseSearch(args, false, error);
    if (!options) throw Failure{error};
    const std::optional<InputFile> mainFile = OpenBankFile(options->mainFile);
    const GbkText checkText =
        options->checkFile ? ReadWholeFile(*options->checkFile, err) : GbkText(SecondBank());
    const GbkText text = ToStandardForm(TextArgument(*options->text, err));
    Output output(out, options->gbk);
    std::int32_t count = 0;
    const HitSink print = [&](std::string_view hit) {
        output.Line(hit);
        ++count;
    };
    std::optional<std::size_t> endMarkAt;
    const FileSearch inPieces =
        mainFile ? SearchFileInPieces(*mainFile, checkText, text, options->dedupe, print, endMarkAt)
                 : FileSearch::kNotApplicable;
    if (inPieces == FileSearch::kReadError) {
        throw Failure{"cannot read '" + *options->mainFile + "': " + mainFile->ReadError().Reason()};
    }
    if (endMarkAt) {
        std::fprintf(
            err,
            "zhidu-cli: %s: a NUL or 0x1A byte at byte %zu ends the text; the rest of the file is ignored\n",
            options->mainFile->c_str(), *endMarkAt);
    }
    if (inPieces == FileSearch::kNotApplicable) {
        // A UTF-8 or UTF-16 bank: its whole text, converted.
        const GbkText mainText = mainFile ? ReadWholeFile(*options->mainFile, err) : GbkText(DefaultBank());
        SearchBankText(mainText, checkText, text, options->dedupe, print);
    }
    // The count as the window's count label shows it.
    output.Line(JoinTexts({texts::kCountPrefix, IntToText(count), texts::kCountSuffix}));
    output.Flush();
    return 0;
}

// The best N lines, each after its score and a tab; false when there is none.
bool PrintMatches(Output& output, const std::vector<BestMatch>& matches) {
    for (const BestMatch& match : matches) {
        char score[32];
        std::snprintf(score, sizeof score, "%.3f\t", match.score);
        output.Line(JoinTexts({score, match.line}));
    }
    return !matches.empty();
}

int Match(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::string error;
    const std::optional<SearchOptions> options = ParseSearch(args, true, error);
    if (!options) throw Failure{error};
    Bank mainBank;
    LoadMainBankText(
        mainBank, options->mainFile ? ReadWholeFile(*options->mainFile, err) : GbkText(DefaultBank()), false);
    Bank checkBank;
    LoadCheckText(checkBank,
                  options->checkFile ? ReadWholeFile(*options->checkFile, err) : GbkText(SecondBank()));
    const std::vector<BestMatch> matches =
        FindBestMatches(mainBank, checkBank, TextArgument(*options->text, err), options->top);
    Output output(out, options->gbk);
    const bool found = PrintMatches(output, matches);
    output.Flush();
    return found ? 0 : 1;
}

int Ocr(const std::vector<std::string>& args, std::FILE* out) {
    std::size_t top = 5;
    std::optional<std::string> image;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--top" && i + 1 < args.size()) {
            const std::optional<std::size_t> count = ParseTop(args[++i]);
            if (!count) throw Failure{"--top needs a whole number above 0"};
            top = *count;
        } else if (!image && (args[i].rfind("--", 0) != 0 || args[i] == "--")) {
            image = args[i] == "--" && i + 1 < args.size() ? args[++i] : args[i];
        } else {
            throw Failure{"unexpected argument '" + args[i] + "' (see zhidu-cli --help)"};
        }
    }
    if (!image) throw Failure{"ocr needs an IMAGE (see zhidu-cli --help)"};
    const std::optional<GreyPicture> picture = ReadPictureFile(*image);
    if (!picture) throw Failure{"cannot read the picture '" + *image + "' (PNG or JPEG)"};
    const std::optional<GbkText> recognised = MakeTesseractRecognizer()->Recognize(*picture);
    if (!recognised) throw Failure{"no Chinese recognition data: install tesseract-ocr-chi-sim"};
    const GbkText question = ToStandardForm(*recognised);
    Bank mainBank;
    Bank checkBank;
    LoadMainBankText(mainBank, DefaultBank(), false);
    LoadCheckText(checkBank, SecondBank());
    Output output(out, false);
    output.Line(question);
    const bool found = PrintMatches(output, FindBestMatches(mainBank, checkBank, question, top));
    output.Flush();
    return found ? 0 : 1;
}

// The lines of a bank file as the window imports them into an empty bank.
TextList ReadBankLines(const std::string& path, std::FILE* err) {
    return LoadedBankLines(ReadWholeFile(path, err));
}

int Normalize(const std::vector<std::string>& args, std::FILE* err) {
    if (args.size() != 2) throw Failure{"normalize needs IN and OUT (see zhidu-cli --help)"};
    WriteWholeFile(args[1], SymbolProcessedText(ReadWholeFile(args[0], err)), err);
    return 0;
}

int Dedupe(const std::vector<std::string>& args, std::FILE* err) {
    if (args.size() != 2) throw Failure{"dedupe needs IN and OUT (see zhidu-cli --help)"};
    WriteWholeFile(args[1], JoinLines(DeleteDuplicates(ReadBankLines(args[0], err))), err);
    return 0;
}

int Stats(const std::vector<std::string>& args, std::FILE* err) {
    if (args.size() != 2) throw Failure{"stats needs BANK and OUTDIR (see zhidu-cli --help)"};
    const DuplicateReport report = DuplicateStatistics(ReadBankLines(args[0], err));
    const GbkText folder = FileArgument(args[1], "write into");
    FileError error;
    if (!WriteDuplicateReport(report, JoinTexts({folder, "/"}), &error)) {
        throw Failure{"cannot write the reports into '" + args[1] + "': " + error.Reason()};
    }
    WarnAboutSave(err, folder, error);
    return 0;
}

int RunCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? err : out);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::fprintf(out, "zhidu-cli %s\n", ZHIDU_VERSION);
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "search") return Search(rest, out, err);
    if (args[0] == "match") return Match(rest, out, err);
    if (args[0] == "ocr") return Ocr(rest, out);
    if (args[0] == "normalize") return Normalize(rest, err);
    if (args[0] == "dedupe") return Dedupe(rest, err);
    if (args[0] == "stats") return Stats(rest, err);
    throw Failure{"unknown command '" + args[0] + "' (see zhidu-cli --help)"};
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    try {
        return RunCommand(args, out, err);
    } catch (const Failure& failure) {
        std::fprintf(err, "zhidu-cli: %s\n", failure.message.c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("zhidu-cli: out of memory\n", err);
    }
    return 2;
}

} // namespace zhidu
