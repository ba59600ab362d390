// zhidu-cli: the program's search and bank tools for scripts, on the same core as the window.
#include "bank/embedded_banks.h"
#include "commands/delete_duplicates.h"
#include "commands/duplicate_statistics.h"
#include "commands/load_bank.h"
#include "commands/symbol_processing.h"
#include "platform/files.h"
#include "platform/gbk_unicode.h"
#include "platform/input_decoding.h"
#include "platform/input_file.h"
#include "platform/text_recognition.h"
#include "search/bank_text_search.h"
#include "search/best_match.h"
#include "text/entry_format.h"

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <langinfo.h>

namespace {

using namespace zhidu;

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

int Fail(const std::string& message) {
    std::fprintf(stderr, "zhidu-cli: %s\n", message.c_str());
    return 2;
}

// Whether the terminal's encoding (the locale's character set) is GBK or one of its subsets.
bool TerminalSpeaksGbk() {
    static const bool gbk = [] {
        std::setlocale(LC_CTYPE, "");
        const std::string_view codeset = nl_langinfo(CODESET);
        return codeset == "GBK" || codeset == "GB2312" || codeset == "EUC-CN" || codeset == "CP936";
    }();
    return gbk;
}

// A command-line argument, in the terminal's encoding (UTF-8 unless the locale says GBK), as a
// GBK text.
GbkText ArgumentToGbk(const std::string& argument) {
    if (TerminalSpeaksGbk()) return argument;
    std::size_t replaced = 0;
    return Utf16ToGbk(Utf8ToUtf16(argument), replaced);
}

void ReportReplaced(const std::string& path, std::size_t replaced) {
    if (replaced == 0) return;
    std::fprintf(stderr, "zhidu-cli: %s: converted to GBK, %zu characters replaced by '?'\n", path.c_str(), replaced);
}

// The whole text of a file, read as the window reads a file the user chose (UTF-8 and UTF-16
// converted to GBK); nullopt when the file cannot be opened.
std::optional<GbkText> ReadWholeFile(const std::string& path) {
    const FileNumber file = OpenFile(ArgumentToGbk(path), 1);
    if (file == 0) return std::nullopt;
    DecodedInput input = ReadInputText(file);
    CloseFile(file);
    ReportReplaced(path, input.replaced);
    return std::move(input.text);
}

// The search over a GBK main-bank file read in pieces, never held whole.
FileSearch SearchFileInPieces(const InputFile& mainFile, std::string_view checkText, std::string_view text,
                              bool dedupe, const HitSink& sink) {
    std::string prefix(std::min<std::size_t>(mainFile.Size(), 16 * 1024), '\0');
    prefix.resize(mainFile.ReadAt(0, prefix.data(), prefix.size()));
    if (!StartsAsGbk(prefix)) return FileSearch::kNotApplicable;
    const ReadAt read = [&mainFile](std::size_t offset, char* into, std::size_t count) {
        return mainFile.ReadAt(offset, into, count);
    };
    return SearchBankFile(mainFile.Size(), read, checkText, text, dedupe, sink);
}

// The number after --top: a whole number from 1 up.
std::optional<std::size_t> ParseTop(const std::string& arg) {
    if (arg.empty() || arg.size() > 9 || arg.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const auto top = static_cast<std::size_t>(std::stoul(arg));
    return top > 0 ? std::optional(top) : std::nullopt;
}

// The options of `search` (with --dedupe) or of `match` (with --top N).
std::optional<SearchOptions> ParseSearch(const std::vector<std::string>& args, bool match, std::string& error) {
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

// The lines a command prints, gathered and written to standard output in large pieces.
class Output {
public:
    explicit Output(bool rawGbk) : rawGbk_(rawGbk) { pending_.reserve(kPiece + 4096); }
    ~Output() { Flush(); }

    void Line(std::string_view gbk) {
        if (rawGbk_) {
            pending_.append(gbk).append("\r\n");
        } else {
            AppendGbkAsUtf8(pending_, gbk);
            pending_.push_back('\n');
        }
        if (pending_.size() >= kPiece) Flush();
    }

    // False when standard output cannot take the text.
    bool Flush() {
        const bool written = std::fwrite(pending_.data(), 1, pending_.size(), stdout) == pending_.size();
        pending_.clear();
        return std::fflush(stdout) == 0 && written;
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    bool rawGbk_;
    std::string pending_;
};

int Search(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<SearchOptions> options = ParseSearch(args, false, error);
    if (!options) return Fail(error);
    std::optional<InputFile> mainFile;
    if (options->mainFile && !(mainFile = InputFile::Open(ArgumentToGbk(*options->mainFile)))) {
        return Fail("cannot read bank file '" + *options->mainFile + "'");
    }
    std::optional<GbkText> checkText = GbkText(SecondBank());
    if (options->checkFile && !(checkText = ReadWholeFile(*options->checkFile))) {
        return Fail("cannot read check file '" + *options->checkFile + "'");
    }
    const GbkText text = ToStandardForm(ArgumentToGbk(*options->text));
    Output output(options->gbk);
    std::int32_t count = 0;
    const HitSink print = [&](std::string_view hit) {
        output.Line(hit);
        ++count;
    };
    const FileSearch inPieces = mainFile ? SearchFileInPieces(*mainFile, *checkText, text, options->dedupe, print)
                                         : FileSearch::kNotApplicable;
    if (inPieces == FileSearch::kReadError) return Fail("cannot read bank file '" + *options->mainFile + "'");
    if (inPieces == FileSearch::kNotApplicable) {
        // A UTF-8 or UTF-16 bank, or the empty text that lists the whole bank: the whole text.
        std::optional<GbkText> mainText = GbkText(DefaultBank());
        if (mainFile && !(mainText = ReadWholeFile(*options->mainFile))) {
            return Fail("cannot read bank file '" + *options->mainFile + "'");
        }
        SearchBankText(*mainText, *checkText, text, options->dedupe, print);
    }
    // 总共N道
    output.Line(JoinTexts({"\xD7\xDC\xB9\xB2", IntToText(count), "\xB5\xC0"}));
    return output.Flush() ? 0 : 1;
}

int Match(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<SearchOptions> options = ParseSearch(args, true, error);
    if (!options) return Fail(error);
    std::optional<GbkText> mainText = GbkText(DefaultBank());
    if (options->mainFile && !(mainText = ReadWholeFile(*options->mainFile))) {
        return Fail("cannot read bank file '" + *options->mainFile + "'");
    }
    std::optional<GbkText> checkText = GbkText(SecondBank());
    if (options->checkFile && !(checkText = ReadWholeFile(*options->checkFile))) {
        return Fail("cannot read check file '" + *options->checkFile + "'");
    }
    Bank mainBank;
    LoadMainBankText(mainBank, *mainText, false);
    Bank checkBank;
    LoadCheckText(checkBank, *checkText);
    const std::vector<BestMatch> matches =
        FindBestMatches(mainBank, checkBank, ArgumentToGbk(*options->text), options->top);
    Output output(options->gbk);
    char score[32];
    for (const BestMatch& match : matches) {
        std::snprintf(score, sizeof score, "%.3f\t", match.score);
        output.Line(score + match.line);
    }
    if (!output.Flush()) return Fail("cannot write the matches");
    return matches.empty() ? 1 : 0;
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

int Ocr(const std::vector<std::string>& args) {
    std::size_t top = 5;
    std::optional<std::string> image;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--top" && i + 1 < args.size()) {
            const std::optional<std::size_t> count = ParseTop(args[++i]);
            if (!count) return Fail("--top needs a whole number above 0");
            top = *count;
        } else if (!image && (args[i].rfind("--", 0) != 0 || args[i] == "--")) {
            image = args[i] == "--" && i + 1 < args.size() ? args[++i] : args[i];
        } else {
            return Fail("unexpected argument '" + args[i] + "' (see zhidu-cli --help)");
        }
    }
    if (!image) return Fail("ocr needs an IMAGE (see zhidu-cli --help)");
    const std::optional<GreyPicture> picture = ReadPictureFile(*image);
    if (!picture) return Fail("cannot read the picture '" + *image + "' (PNG or JPEG)");
    const std::optional<GbkText> recognised = MakeTesseractRecognizer()->Recognize(*picture);
    if (!recognised) return Fail("no Chinese recognition data: install tesseract-ocr-chi-sim");
    const GbkText question = ToStandardForm(*recognised);
    Bank mainBank, checkBank;
    LoadMainBankText(mainBank, DefaultBank(), false);
    LoadCheckText(checkBank, SecondBank());
    Output output(false);
    output.Line(question);
    const bool found = PrintMatches(output, FindBestMatches(mainBank, checkBank, question, top));
    if (!output.Flush()) return 2;
    return found ? 0 : 1;
}

// A file name argument joined to a folder argument, as a GBK path.
GbkText PathIn(const std::string& folder, std::string_view gbkName) {
    return JoinTexts({ArgumentToGbk(folder), "/", gbkName});
}

int WriteOrFail(const std::string& path, std::string_view bytes) {
    return WriteFile(ArgumentToGbk(path), {bytes}) ? 0 : Fail("cannot write '" + path + "'");
}

// The lines of a bank file as the window imports them into an empty bank.
std::optional<TextList> ReadBankLines(const std::string& path) {
    const std::optional<GbkText> text = ReadWholeFile(path);
    if (!text) return std::nullopt;
    Bank bank;
    LoadMainBankText(bank, *text, false);
    return bank.Lines();
}

GbkText JoinLines(const TextList& lines) {
    GbkText out;
    for (const GbkText& line : lines) out.append(line).append("\r\n");
    return out;
}

int Normalize(const std::vector<std::string>& args) {
    if (args.size() != 2) return Fail("normalize needs IN and OUT (see zhidu-cli --help)");
    const std::optional<GbkText> text = ReadWholeFile(args[0]);
    if (!text) return Fail("cannot read '" + args[0] + "'");
    return WriteOrFail(args[1], SymbolProcessedText(*text));
}

int Dedupe(const std::vector<std::string>& args) {
    if (args.size() != 2) return Fail("dedupe needs IN and OUT (see zhidu-cli --help)");
    const std::optional<TextList> lines = ReadBankLines(args[0]);
    if (!lines) return Fail("cannot read bank file '" + args[0] + "'");
    return WriteOrFail(args[1], JoinLines(DeleteDuplicates(*lines)));
}

int Stats(const std::vector<std::string>& args) {
    if (args.size() != 2) return Fail("stats needs BANK and OUTDIR (see zhidu-cli --help)");
    const std::optional<TextList> lines = ReadBankLines(args[0]);
    if (!lines) return Fail("cannot read bank file '" + args[0] + "'");
    const DuplicateReport report = DuplicateStatistics(*lines);
    if (!WriteFile(PathIn(args[1], kLetterListFile), {report.letterList}) ||
        !WriteFile(PathIn(args[1], kDuplicateTextFile), {report.duplicateText})) {
        return Fail("cannot write the reports into '" + args[1] + "'");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("zhidu-cli %s\n", ZHIDU_VERSION);
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "search") return Search(rest);
    if (args[0] == "match") return Match(rest);
    if (args[0] == "ocr") return Ocr(rest);
    if (args[0] == "normalize") return Normalize(rest);
    if (args[0] == "dedupe") return Dedupe(rest);
    if (args[0] == "stats") return Stats(rest);
    return Fail("unknown command '" + args[0] + "' (see zhidu-cli --help)");
}
