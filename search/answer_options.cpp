#include "search/answer_options.h"

#include "search/answer_thresholds.h"

#include <algorithm>

namespace zhidu {
namespace {

double Dice(const std::vector<MatchCode>& a, const std::vector<MatchCode>& b) {
    if (a.empty() || b.empty()) return 0.0;
    std::vector<std::size_t> previous(b.size() + 1, 0);
    std::vector<std::size_t> current(b.size() + 1, 0);
    for (const MatchCode x : a) {
        for (std::size_t j = 0; j < b.size(); ++j)
            current[j + 1] = x == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
        std::swap(previous, current);
    }
    return 2.0 * static_cast<double>(previous[b.size()]) / static_cast<double>(a.size() + b.size());
}

bool AllAscii(const std::vector<MatchCode>& codes) {
    return std::all_of(codes.begin(), codes.end(), [](MatchCode code) { return code < 0x80; });
}

// How much an answer and an option agree. Letters and digits (a chemical symbol, a year) must be
// equal: BE is not B.
double Agreement(const std::vector<MatchCode>& answer, const std::vector<MatchCode>& option) {
    if (AllAscii(answer) || AllAscii(option)) return answer == option ? 1.0 : 0.0;
    return Dice(answer, option);
}

// The option whose text is `answer` (allowing a misread character on either side), or -1.
int OptionOf(const std::vector<MatchCode>& answer, const std::vector<std::vector<MatchCode>>& options) {
    int best = -1;
    double bestAgreement = 0.0;
    double second = 0.0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const double agreement = Agreement(answer, options[i]);
        if (agreement > bestAgreement) {
            second = bestAgreement;
            bestAgreement = agreement;
            best = static_cast<int>(i);
        } else {
            second = std::max(second, agreement);
        }
    }
    if (bestAgreement < kOptionAgreement) return -1;
    return bestAgreement >= kOptionSure || bestAgreement - second >= kOptionLead ? best : -1;
}

// The options each of `items` is, or none unless every item is a different option.
std::vector<std::size_t> OptionsOfItems(const std::vector<GbkText>& items, const ScreenOptions& options) {
    std::vector<std::size_t> named;
    for (const GbkText& item : items) {
        const int option = OptionOf(MatchCharacters(item), options.codes);
        if (option < 0 || std::find(named.begin(), named.end(), option) != named.end()) return {};
        named.push_back(static_cast<std::size_t>(option));
    }
    std::sort(named.begin(), named.end());
    return named;
}

// The option that states the verdict `truth` (正确, √, 对 …), or none.
std::vector<std::size_t> OptionOfTruth(bool truth, const ScreenOptions& options) {
    for (std::size_t i = 0; i < options.shown.size(); ++i) {
        if (TruthOf(options.shown[i].text) == truth) return {i};
    }
    return {};
}

} // namespace

ScreenOptions::ScreenOptions(const std::vector<QuestionOption>& options) : shown(options) {
    for (const QuestionOption& option : options)
        codes.push_back(MatchCharacters(option.text));
}

std::vector<std::size_t> OptionsNamed(const LineAnswer& answer, const ScreenOptions& options) {
    if (options.shown.empty() || answer.items.empty()) return {};
    switch (answer.kind) {
    case AnswerKind::Truth:
        return OptionOfTruth(answer.truth, options);
    case AnswerKind::Set:
        return OptionsOfItems(answer.items, options);
    case AnswerKind::Choice:
    case AnswerKind::Text:
        break;
    }
    const int whole = OptionOf(MatchCharacters(answer.items.front()), options.codes);
    if (whole >= 0) return {static_cast<std::size_t>(whole)};
    // A text answer may list several options (可燃物;助燃物;着火源): all of them, or none.
    const std::vector<GbkText> items = ItemsOf(answer.items.front());
    return items.size() > 1 ? OptionsOfItems(items, options) : std::vector<std::size_t>{};
}

} // namespace zhidu
