// Invariants of the best-match search for any bytes (NUL bytes, which no text holds, are mapped
// to 0x01): the lines of the text as a bank, the text itself as the question.
#include "search/answer_choice.h"
#include "search/screen_question.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckQuestionText(const std::string& text) {
    std::vector<zhidu::MatchCode> codes;
    zhidu::AssignQuestionMatchCharacters(codes, text);
    Check(codes == zhidu::MatchCharacters(zhidu::QuestionPart(text)));
    const std::string question = zhidu::ScreenQuestion(text);
    Check(zhidu::ToStandardForm(question) == question);
}

// Lines of the bank, best first, above the threshold, at most as many as asked for.
void CheckMatches(const std::string& text, const std::string& question) {
    const zhidu::Bank bank(zhidu::SplitText(text, "\r\n"));
    const std::vector<zhidu::BestMatch> best = zhidu::FindBestMatches(bank, zhidu::Bank(), question, 3);
    Check(best.size() <= 3);
    for (std::size_t i = 0; i < best.size(); ++i) {
        Check(best[i].score > zhidu::kBestMatchThreshold && best[i].score <= 1.0 + 1e-9);
        Check(i == 0 || best[i - 1].score >= best[i].score);
        Check(std::find(bank.Lines().begin(), bank.Lines().end(), std::string_view(best[i].line)) !=
              bank.Lines().end());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // The alignment grows with the lengths of both texts: a screen question is short.
    std::string bytes(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 512));
    for (char& c : bytes) {
        if (c == '\0') c = '\x01';
    }
    // The first byte chooses where the question, the rest of the text, begins.
    const std::size_t cut =
        bytes.empty() ? 0 : std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), bytes.size());
    const std::string text = bytes.substr(bytes.empty() ? 0 : 1);
    CheckQuestionText(text);
    CheckMatches(text, bytes.substr(cut));
    return 0;
}
