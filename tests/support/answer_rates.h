// Test helper: whether ChooseAnswer answered a quiz question right, and the rates of a set of
// them with the first failures, printed in UTF-8 so that a developer sees what went wrong.
#pragma once

#include "commands/load_bank.h"
#include "search/answer_choice.h"
#include "search/search.h"
#include "tests/support/gbk_literal.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zhidu::test {

// A bank file (such as the facts bank kept beside the question set) as the main bank.
inline void LoadMainBankFile(Bank& bank, const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    LoadMainBankText(bank, GbkText(std::istreambuf_iterator<char>(in), {}), false);
}

// `line` (a candidate's line; a check-bank line carries its mark) answers a question made from
// `expected` when it is that line, or has its answer and the same question characters: no text
// can tell such lines apart.
inline bool AnswersAlike(std::string_view line, std::string_view expected) {
    if (line.starts_with(kCheckBankPrefix)) line.remove_prefix(kCheckBankPrefix.size());
    return line == expected ||
           (ExtractAnswer(line) == ExtractAnswer(expected) &&
            MatchCharacters(QuestionPart(line)) == MatchCharacters(QuestionPart(expected)));
}

// What a verdict came to: the line it puts first (the chosen candidate), whether that line is
// one of `rightLines`, and whether it was shown as sure.
struct Judged {
    GbkText first;
    bool right = false;
    bool sure = false;
    bool rightLetter = false;
};

inline Judged Judge(const ChosenAnswer& answer, const std::vector<GbkText>& rightLines, char letter) {
    Judged judged;
    judged.sure = answer.verdict == AnswerVerdict::Sure;
    if (answer.chosen < answer.candidates.size()) judged.first = answer.candidates[answer.chosen].line;
    for (const GbkText& line : rightLines)
        judged.right = judged.right || (!judged.first.empty() && AnswersAlike(judged.first, line));
    judged.rightLetter = letter != 0 && answer.optionLetter == letter;
    return judged;
}

inline const char* VerdictName(AnswerVerdict verdict) {
    switch (verdict) {
    case AnswerVerdict::Sure:
        return "sure";
    case AnswerVerdict::Unsure:
        return "unsure";
    case AnswerVerdict::NoMatch:
        return "no match";
    }
    return "?";
}

// One line about a failed question: what was shown (line breaks as " / "), what came first and
// how sure, and what was expected.
inline std::string Failure(std::string_view shownGbk, const ChosenAnswer& answer, const Judged& judged,
                           std::string_view expectedGbk) {
    std::string shown = Utf8(shownGbk);
    for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at))
        shown.replace(at, 1, " / ");
    return shown + "\n      -> " + (judged.first.empty() ? "(nothing)" : Utf8(judged.first)) + " [" +
           VerdictName(answer.verdict) + (answer.optionLetter ? std::string(" ") + answer.optionLetter : "") +
           "]\n      expected " + Utf8(expectedGbk);
}

// The tab-separated columns of a row of a question set (UTF-8, line breaks written \n), and a
// column with its \n turned into line breaks.
inline std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    std::size_t begin = 0;
    for (std::size_t tab = row.find('\t'); tab != std::string::npos; tab = row.find('\t', begin)) {
        columns.push_back(row.substr(begin, tab - begin));
        begin = tab + 1;
    }
    columns.push_back(row.substr(begin));
    return columns;
}

inline std::string LineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, "\n");
    return text;
}

// The share of a group of questions that passed, and the first few that did not.
class Tally {
  public:
    explicit Tally(std::string name) : name_(std::move(name)) {}

    void Add(bool passed, const std::string& failure) {
        ++count_;
        if (passed)
            ++passed_;
        else if (failures_.size() < kShownFailures)
            failures_.push_back(failure);
    }
    std::size_t Count() const { return count_; }
    double Rate() const {
        return count_ == 0 ? 0 : static_cast<double>(passed_) / static_cast<double>(count_);
    }

    // The rate, then the first failures.
    void Print() const {
        std::printf("%s: %.2f%% of %zu\n", name_.c_str(), 100 * Rate(), count_);
        for (const std::string& failure : failures_)
            std::printf("  %s\n", failure.c_str());
    }

  private:
    static constexpr std::size_t kShownFailures = 8;
    std::string name_;
    std::size_t count_ = 0;
    std::size_t passed_ = 0;
    std::vector<std::string> failures_;
};

} // namespace zhidu::test
