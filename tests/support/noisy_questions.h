// Test helper: the questions of the built-in banks as a quiz page shows them, answers left out,
// deterministic for a seed. Each question gets full-width punctuation; some get a question number
// or a type tag in front, a blank "（ ）", and options A to D after them (on its line or one per
// line). With `replaceShare` above 0, that share of its Chinese characters (at least one) is
// replaced by other GB2312 characters, as a poor recognition would.
#pragma once

#include "bank/embedded_banks.h"
#include "tests/support/gbk_literal.h"
#include "text/entry_format.h"
#include "text/match_text.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace zhidu::test {

struct NoisyQuestion {
    GbkText text;     // as shown
    GbkText question; // the question part of the bank line it comes from
};

class NoisyQuestionMaker {
  public:
    explicit NoisyQuestionMaker(unsigned seed) : rng_(seed) {}

    // Independent of the standard library's distributions, so the set is the same everywhere.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

    GbkText FullWidthPunctuation(std::string_view text) {
        GbkText out;
        bool openQuote = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
                out.append(text.substr(i++, 2));
            } else if (c == '"') {
                out += openQuote ? Gbk("“") : Gbk("”");
                openQuote = !openQuote;
            } else if (c == '<' || c == '>') {
                out += c == '<' ? Gbk("《") : Gbk("》");
            } else if (c == '.') {
                out += Gbk("。");
            } else if (c > 0x20 && c < 0x7F) {
                out += static_cast<char>(0xA3); // the full-width row
                out += static_cast<char>(c + 0x80);
            } else {
                out += c;
            }
        }
        return out;
    }

    // `share` of the Chinese characters (at least one) replaced by other GB2312 characters.
    GbkText ReplaceCharacters(std::string_view text, double share) {
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const bool chinese = IsLeadByte(lead) && i + 1 < text.size() && lead >= 0xB0;
            if (chinese) starts.push_back(i);
            i += IsLeadByte(lead) ? 2 : 1;
        }
        GbkText out(text);
        if (starts.empty() || share <= 0) return out;
        const auto count =
            std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(share * starts.size())));
        for (std::size_t k = 0; k < count && k < starts.size();
             ++k) { // a partial shuffle picks distinct ones
            std::swap(starts[k], starts[k + Below(starts.size() - k)]);
            const std::size_t at = starts[k];
            char lead = 0;
            char trail = 0;
            do { // level 1 of GB2312: rows B0 to D7
                lead = static_cast<char>(0xB0 + Below(0xD7 - 0xB0 + 1));
                trail =
                    static_cast<char>(0xA1 + Below(lead == static_cast<char>(0xD7) ? 0xF9 - 0xA1 + 1 : 94));
            } while (lead == out[at] && trail == out[at + 1]);
            out[at] = lead;
            out[at + 1] = trail;
        }
        return out;
    }

    GbkText Prefix() {
        static const char* const kPrefixes[] = {
            "", "", "12.", "3、", "第7题 ", "【单选题】", "【单选题】25．", "（2分）8. "};
        return Gbk(kPrefixes[Below(std::size(kPrefixes))]);
    }

    // Four options, one of them the right answer, as a quiz shows them.
    GbkText Options(const TextList& answers, const GbkText& right) {
        static const char* const kMarks[][4] = {{"A.", "B.", "C.", "D."},
                                                {"A、", "B、", "C、", "D、"},
                                                {"Ａ．", "Ｂ．", "Ｃ．", "Ｄ．"},
                                                {"(A)", "(B)", "(C)", "(D)"}};
        const auto& marks = kMarks[Below(std::size(kMarks))];
        const bool ownLines = Below(2) == 0;
        const std::size_t rightAt = Below(4);
        GbkText out;
        for (std::size_t i = 0; i < 4; ++i) {
            out += ownLines ? "\n" : "  ";
            out += Gbk(marks[i]) + (i == rightAt ? right : answers[Below(answers.size())]);
        }
        return out;
    }

  private:
    std::mt19937 rng_;
};

// One noisy question for every line of both built-in banks whose question part holds a Chinese
// character.
inline std::vector<NoisyQuestion> NoisyBankQuestions(unsigned seed, double replaceShare) {
    NoisyQuestionMaker maker(seed);
    TextList lines = SplitText(DefaultBank(), "\r\n");
    for (GbkText& line : SplitText(SecondBank(), "\r\n"))
        lines.push_back(std::move(line));
    TextList answers;
    for (const GbkText& line : lines)
        answers.push_back(ExtractAnswer(line));
    std::vector<NoisyQuestion> set;
    for (const GbkText& line : lines) {
        const GbkText question(QuestionPart(line));
        if (MatchCharacters(question).empty() || question == line) continue;
        GbkText text =
            maker.Prefix() + maker.ReplaceCharacters(maker.FullWidthPunctuation(question), replaceShare);
        if (maker.Below(4) == 0) text += Gbk("（  ）");
        if (maker.Below(2) == 0) text += maker.Options(answers, ExtractAnswer(line));
        set.push_back({std::move(text), question});
    }
    return set;
}

} // namespace zhidu::test
