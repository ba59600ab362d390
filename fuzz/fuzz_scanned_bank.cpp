// A bank file read in pieces (ReadFileLines) gives the lines of a plain split of its text, the text
// ending where FindTextEnd ends it; a ScannedBank of it holds those lines, and best match over it
// gives what it gives over a Bank of the same lines. The input is a byte that chooses the bank's
// form and a filler put before the text (none, a line of spaces that ends near the end of the first
// 64 KB piece, or a run of double-byte characters, one piece long or two, that the text's first line
// continues), a byte that says where the filler ends, a byte that says where reading the file fails
// (0: never), and the file's bytes.
#include "fuzz/fuzz_check.h"
#include "search/bank_parts.h"
#include "search/best_match.h"
#include "search/scanned_bank.h"
#include "search/screen_question.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zhidu {
namespace {

constexpr std::size_t kPiece = 64 * 1024; // what ReadFileLines reads at a time

std::string Filler(unsigned kind, unsigned end) {
    switch (kind % 4) {
    case 1:
        return std::string(kPiece - 130 + end, ' ') + "\r\n";
    case 2: // an odd `end` leaves a lone lead byte, which takes the text's first byte as its trail
        return std::string(kPiece - 128 + end, '\xB0');
    case 3:
        return std::string(2 * kPiece - 128 + end, '\xA1');
    default:
        return {};
    }
}

// Reads `file` as a file would be read, until byte `failsAt`, where reading fails.
ReadAt ReaderOf(const std::string& file, std::size_t failsAt) {
    return [&file, failsAt](std::size_t offset, char* into, std::size_t count) {
        const std::size_t end = std::min({offset + count, file.size(), std::max(offset, failsAt)});
        return file.copy(into, end - std::min(offset, end), std::min(offset, file.size()));
    };
}

struct Read {
    std::size_t failsAt;
    std::vector<std::string> runs;
    FileSearch outcome;
    std::optional<std::size_t> endMarkAt;
};

Read ReadLines(const std::string& file, std::size_t failsAt) {
    Read read{failsAt, {}, FileSearch::kNotApplicable, std::nullopt};
    read.outcome = ReadFileLines(
        file.size(), ReaderOf(file, failsAt),
        [&read](std::string_view lines) { read.runs.emplace_back(lines); }, &read.endMarkAt);
    return read;
}

// The runs are whole lines, back to back: together the text, or, after a failed read, a start of it.
void CheckRead(const Read& read, const std::string& file, std::string_view text) {
    std::string joined;
    TextList lines;
    for (const std::string& run : read.runs) {
        joined += run;
        ForEachLineView(run, [&lines](std::string_view line) { lines.emplace_back(line); });
    }
    if (read.outcome == FileSearch::kReadError) {
        FUZZ_CHECK(read.failsAt < file.size() && text.starts_with(joined));
        return;
    }
    FUZZ_CHECK(read.outcome == FileSearch::kSearched);
    FUZZ_CHECK(joined == text && lines == SplitText(text, kLineEnd));
    const TextEnd end = FindTextEnd(file);
    FUZZ_CHECK(read.endMarkAt == (end.length < file.size() ? std::optional(end.stop) : std::nullopt));
}

// The lines as the bank holds them.
TextList HeldLines(const TextList& lines, ScannedLines form) {
    TextList held;
    for (const std::string& line : lines)
        held.push_back(form == ScannedLines::Loaded ? ToLoadedLine(line) : line);
    return held;
}

void CheckLines(const ScannedMatchSource& source, const TextList& held) {
    FUZZ_CHECK(source.LineCount() == held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        FUZZ_CHECK(source.Line(i) == held[i]);
    source.ForEachLineCodes([&](std::uint32_t id, const std::vector<MatchCode>& codes) {
        FUZZ_CHECK(id < held.size() && codes == MatchCharacters(QuestionPart(held[id])));
    });
}

// Every line that shares a character with the question, with the score a Bank of the lines gives it.
void CheckMatches(const ScannedMatchSource& source, const TextList& held, std::string_view question) {
    const Bank bank(held);
    const Bank none;
    const BankMatchSource noCheck(none);
    const std::vector<BestMatch> fromBank = MatchQuestion(BankMatchSource(bank), noCheck, question, 50, 0.0);
    const std::vector<BestMatch> fromScan = MatchQuestion(source, noCheck, question, 50, 0.0);
    FUZZ_CHECK(fromScan.size() == fromBank.size());
    for (std::size_t i = 0; i < fromBank.size(); ++i)
        FUZZ_CHECK(fromScan[i].line == fromBank[i].line && fromScan[i].score == fromBank[i].score);
}

} // namespace
} // namespace zhidu

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace zhidu;
    if (size < 3) return 0;
    const ScannedLines form = data[0] & 1 ? ScannedLines::AsWritten : ScannedLines::Loaded;
    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string file = Filler(data[0] >> 1, data[1]) + bytes;
    const std::size_t failsAt = data[2] == 0 ? SIZE_MAX : (data[2] - 1U) * 1024U;
    const std::string_view text = std::string_view(file).substr(0, FindTextEnd(file).length);

    const Read read = ReadLines(file, failsAt);
    CheckRead(read, file, text);
    if (read.outcome != FileSearch::kSearched) return 0;
    const TextList held = HeldLines(SplitText(text, kLineEnd), form);
    // A question made of the first line of the input, which some line then shares.
    const GbkText question =
        ScreenQuestion(bytes.substr(0, std::min<std::size_t>(bytes.find(kLineEnd), 300)));
    const std::vector<MatchTerm> terms = TermsAsked(question);
    const ScannedBank inPieces(
        [&file](const ScannedBank::LinesVisit& visit) {
            ReadFileLines(file.size(), ReaderOf(file, SIZE_MAX), visit);
        },
        ReaderOf(file, SIZE_MAX), file.size(), form);
    const ScannedMatchSource source = inPieces.For(terms);
    CheckLines(source, held);
    CheckMatches(source, held, question);
    return 0;
}
