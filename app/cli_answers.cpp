#include "app/cli_answers.h"

#include "app/cli_io.h"
#include "bank/embedded_banks.h"
#include "commands/load_bank.h"
#include "platform/gbk_unicode.h"
#include "platform/text_recognition.h"
#include "search/answer_choice.h"
#include "search/bank_parts.h"
#include "search/scanned_bank.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace zhidu::cli {
namespace {

// A question this long on standard input is no question: the input lacks its NUL separators.
constexpr std::size_t kLongestQuestion = 1 << 20;

// Both banks, read once for every picture of `ocr`.
struct AnswerBanks {
    Bank main;
    Bank check;

    AnswerBanks(const SearchOptions& options, std::FILE* err) {
        LoadMainBankText(
            main, options.mainFile ? ReadWholeFile(*options.mainFile, err) : GbkText(DefaultBank()), false);
        LoadCheckText(check,
                      options.checkFile ? ReadWholeFile(*options.checkFile, err) : GbkText(SecondBank()));
    }
};

// Both banks, read once for every question of `match`, as what best match needs of them: a question
// is answered from one pass over the texts rather than from banks and their indexes. A GBK main-bank
// file is read in pieces, and again for the lines an answer shows; any other main bank, and the
// check bank, are held whole. A line read again must be the line scored: a file rewritten or cut
// since the scan (its stamp or the line's bytes differ) ends the command with a Failure.
struct ScannedBanks {
    std::optional<InputFile> mainFile;
    GbkText mainText;
    ScannedBank main; // read before the check bank, so that its failures and warnings come first
    GbkText checkText;
    ScannedBank check;
    std::string mainPath;

    ScannedBanks(const SearchOptions& options, std::FILE* err)
        : mainFile(options.mainFile ? std::optional(OpenBankFile(*options.mainFile)) : std::nullopt),
          main(ScanMainBank(options, err)),
          checkText(options.checkFile ? ReadWholeFile(*options.checkFile, err) : GbkText(SecondBank())),
          check(checkText, ScannedLines::AsWritten), mainPath(options.mainFile.value_or("")) {}
    ScannedBanks(const ScannedBanks&) = delete; // the scanned banks read the file and texts held here
    ScannedBanks& operator=(const ScannedBanks&) = delete;

    ChosenAnswer Answer(std::string_view shown, std::size_t top) const {
        const std::vector<MatchTerm> terms = TermsToAnswer(shown);
        try {
            return ChooseAnswer(main.For(terms), check.For(terms), shown, top);
        } catch (const ScannedTextChanged&) {
            throw Failure{"'" + mainPath + "' changed while it was read"};
        }
    }

  private:
    ScannedBank ScanMainBank(const SearchOptions& options, std::FILE* err) {
        if (!mainFile || !ReadsInPieces(*mainFile)) {
            mainText = options.mainFile ? ReadWholeFile(*options.mainFile, err) : GbkText(DefaultBank());
            return ScannedBank(mainText, ScannedLines::Loaded);
        }
        // Taken before the scan, so that a change while it reads shows as well.
        const std::optional<FileStamp> stamp = mainFile->Stamp();
        const ReadAt read = ReaderOf(*mainFile);
        FileSearch outcome = FileSearch::kSearched;
        std::optional<std::size_t> endMarkAt;
        ScannedBank bank(
            [&](const ScannedBank::LinesVisit& visit) {
                outcome = ReadFileLines(mainFile->Size(), read, visit, &endMarkAt);
            },
            ReaderWhileUnchanged(*mainFile, stamp), mainFile->Size(), ScannedLines::Loaded);
        if (outcome == FileSearch::kReadError)
            throw Failure{"cannot read '" + *options.mainFile + "': " + mainFile->ReadError().Reason()};
        if (endMarkAt) WarnAboutEndMark(err, *options.mainFile, *endMarkAt);
        return bank;
    }
};

// A text on one line of the output: its CR and LF bytes (the lines of a recognised text, a bank
// line's lone line-end bytes) become spaces, so that each printed line is one line.
GbkText OneLine(GbkText text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// As the window's caption shows a sure answer: 答案: and the answer, after its option letter.
GbkText Caption(const ChosenAnswer& answer) {
    return OneLine(JoinTexts({texts::kAnswerCaptionPrefix, answer.answerText}));
}

// What tells the question from the closest line, in words.
std::string DifferenceText(const CueDifference& difference) {
    static constexpr std::pair<std::uint8_t, const char*> kWords[] = {{kNumberDiffers, "a number"},
                                                                      {kNegationDiffers, "a negation"},
                                                                      {kSideDiffers, "a side"},
                                                                      {kContentDiffers, "a word"}};
    std::string text;
    for (const auto& [kind, words] : kWords) {
        if ((difference.kinds & kind) == 0) continue;
        text += (text.empty() ? "" : ", ") + std::string(words);
    }
    return text;
}

std::string UnsureText(const ChosenAnswer& answer) {
    switch (answer.reason) {
    case UnsureReason::CloseAnswers:
        return std::to_string(answer.closeAnswers) + " different answers score about the same";
    case UnsureReason::LowScore:
        return "the best line is not similar enough";
    case UnsureReason::NoOptionMatches:
        return "no candidate's answer is among the options";
    case UnsureReason::NotInBank:
        return "the banks lack this question: the closest line differs in " +
               DifferenceText(answer.difference);
    case UnsureReason::KindDiffers:
        return "the question wants another number of answers than the line gives";
    case UnsureReason::BareLetter:
        return "the line's answer is a letter of options it does not hold";
    case UnsureReason::NoAnswer:
        return "the best line holds no answer";
    case UnsureReason::None:
        break;
    }
    return "no answer is clearly right";
}

// Each candidate as its score, a tab and the line, best first.
void PrintCandidates(Output& output, const ChosenAnswer& answer) {
    for (const BestMatch& match : answer.candidates) {
        char score[32];
        std::snprintf(score, sizeof score, "%.3f\t", match.score);
        output.Line(OneLine(JoinTexts({score, match.line})));
    }
}

// One question of a batch: its verdict, its candidates, an empty line; written at once, so that a
// program that feeds the questions one by one reads each answer as soon as it is made.
void PrintBlock(Output& output, const ChosenAnswer& answer) {
    output.Line(BlockHeader(answer));
    PrintCandidates(output, answer);
    output.Line("");
    output.Flush();
}

// The block of a question that gets no answer.
void PrintErrorBlock(Output& output) {
    output.Line("# error");
    output.Line("");
    output.Flush();
}

// The next question on `in`, up to a NUL byte or the end; nullopt at the end.
std::optional<std::string> NextQuestion(std::FILE* in) {
    std::string question;
    int c = 0;
    while ((c = std::getc(in)) != EOF && c != '\0') {
        if (question.size() == kLongestQuestion) {
            throw Failure{"a question on standard input is longer than " + std::to_string(kLongestQuestion) +
                          " bytes: questions are separated by NUL bytes"};
        }
        question.push_back(static_cast<char>(c));
    }
    if (c != EOF) return question;
    if (std::ferror(in)) throw Failure{std::string("cannot read standard input: ") + std::strerror(errno)};
    return question.empty() ? std::nullopt : std::optional(question);
}

int MatchBatch(const SearchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err) {
    const ScannedBanks banks(options, err);
    Output output(out, options.gbk);
    while (const std::optional<std::string> question = NextQuestion(in)) {
        std::optional<ChosenAnswer> answer;
        try {
            answer = banks.Answer(TextArgument(*question, err), options.top);
        } catch (const Failure&) {
            PrintErrorBlock(output); // the bank changed: this question and the rest get no answer
            throw;
        }
        PrintBlock(output, *answer);
    }
    return 0;
}

// The text read from the picture file `image`; a Failure says why there is none.
Recognition RecognisePicture(TextRecognizer& recognizer, const std::string& image) {
    std::string reason;
    const std::optional<GreyPicture> picture = ReadPictureFile(FileArgument(image, "read"), reason);
    if (!picture) throw Failure{"cannot read the picture '" + image + "': " + reason};
    Recognition read = recognizer.Recognize(*picture);
    if (read.failure != RecognitionFailure::None)
        throw Failure{"cannot recognise the picture '" + image + "': " + read.reason};
    return read;
}

// A picture that cannot be read leaves "# error" in place of its block, its reason on the error
// stream, and the batch goes on to the next.
int OcrBatch(const SearchOptions& options, std::FILE* out, std::FILE* err) {
    const AnswerBanks banks(options, err);
    const std::unique_ptr<TextRecognizer> recognizer = MakeTesseractRecognizer();
    Output output(out, options.gbk);
    int exitCode = 0;
    for (const std::string& image : options.operands) {
        Recognition read;
        try {
            read = RecognisePicture(*recognizer, image);
        } catch (const Failure& failure) {
            std::fprintf(err, "zhidu-cli: %s\n", failure.message.c_str());
            PrintErrorBlock(output);
            exitCode = 2;
            continue;
        }
        PrintBlock(output, ChooseAnswer(banks.main, banks.check, read.text, options.top, CertaintyOf(read)));
    }
    return exitCode;
}

} // namespace

std::string VerdictLine(const ChosenAnswer& answer) {
    switch (answer.verdict) {
    case AnswerVerdict::Sure: {
        std::string line = "sure: ";
        AppendGbkAsUtf8(line, Caption(answer));
        return line;
    }
    case AnswerVerdict::Unsure:
        return "unsure: " + UnsureText(answer);
    case AnswerVerdict::NoMatch:
        break;
    }
    return "no match";
}

GbkText BlockHeader(const ChosenAnswer& answer) {
    switch (answer.verdict) {
    case AnswerVerdict::Sure:
        return JoinTexts({"# sure\t", Caption(answer)});
    case AnswerVerdict::Unsure:
        return "# unsure\t" + UnsureText(answer);
    case AnswerVerdict::NoMatch:
        break;
    }
    return "# none";
}

int VerdictExitCode(AnswerVerdict verdict) {
    switch (verdict) {
    case AnswerVerdict::Sure:
        return 0;
    case AnswerVerdict::Unsure:
        return 3;
    case AnswerVerdict::NoMatch:
        break;
    }
    return 1;
}

int Match(const SearchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err) {
    if (options.batch) return MatchBatch(options, in, out, err);
    const ScannedBanks banks(options, err);
    const ChosenAnswer answer = banks.Answer(TextArgument(options.operands[0], err), options.top);
    Output output(out, options.gbk);
    PrintCandidates(output, answer);
    output.Flush();
    std::fprintf(err, "%s\n", VerdictLine(answer).c_str());
    return VerdictExitCode(answer.verdict);
}

// The text read, in standard form, on the first line; then the candidates.
int Ocr(const SearchOptions& options, std::FILE* out, std::FILE* err) {
    if (options.batch) return OcrBatch(options, out, err);
    const AnswerBanks banks(options, err);
    const Recognition read = RecognisePicture(*MakeTesseractRecognizer(), options.operands[0]);
    const ChosenAnswer answer =
        ChooseAnswer(banks.main, banks.check, read.text, options.top, CertaintyOf(read));
    Output output(out, options.gbk);
    output.Line(OneLine(ToStandardForm(read.text)));
    PrintCandidates(output, answer);
    output.Flush();
    std::fprintf(err, "%s\n", VerdictLine(answer).c_str());
    return VerdictExitCode(answer.verdict);
}

} // namespace zhidu::cli
