/*
 * Generates synthetic banks shaped like a model bank. Learn records, for each model line that has
 * an open mark, its question and answer lengths and every character it uses. GenerateBank builds
 * each new line from one recorded length pair and fills both parts with characters drawn from that
 * pool. JoinBank turns the list into file text.
 */
#include "bench/support/bank_generator.h"

#include "text/entry_format.h"

#include <random>

namespace zhidu::bench {
namespace {

// Characters keep their repeats, so uniform picks follow the model's character frequencies;
// qLength and aLength share indexes, one pair per model line.
struct Model {
    TextList characters;              // every character of the model's questions and answers, with repeats
    std::vector<std::size_t> qLength; // question lengths in characters
    std::vector<std::size_t> aLength; // answer lengths in characters
};

std::size_t CountCharacters(std::string_view text, TextList* into) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        // A lead byte followed by another byte makes a two-byte character; a lone lead byte at the
        // end counts as one character.
        const std::size_t w = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (into) into->emplace_back(text.substr(i, w));
        i += w;
    }
    return n;
}

Model Learn(std::string_view modelBank) {
    Model model;
    for (const GbkText& line : SplitText(modelBank, "\r\n")) {
        const TextPos open = FindText(line, kOpenMark);
        if (open < 1) continue;
        const std::string_view question =
            std::string_view(line).substr(0, static_cast<std::size_t>(open - 1));
        const GbkText answer = ExtractAnswer(line);
        model.qLength.push_back(CountCharacters(question, &model.characters));
        model.aLength.push_back(CountCharacters(answer, &model.characters));
    }
    return model;
}

} // namespace

TextList GenerateBank(std::string_view modelBank, std::size_t lines, unsigned seed) {
    const Model model = Learn(modelBank);
    std::mt19937 rng(seed);
    // Draws uniformly from 0 to n - 1; the model needs at least one line with the open mark for a
    // shape to exist.
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    TextList bank;
    bank.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t shape = pick(model.qLength.size());
        GbkText line;
        for (std::size_t c = 0; c < model.qLength[shape]; ++c)
            line += model.characters[pick(model.characters.size())];
        line += kOpenMark;
        for (std::size_t c = 0; c < model.aLength[shape]; ++c)
            line += model.characters[pick(model.characters.size())];
        line += kCloseMark;
        bank.push_back(std::move(line));
    }
    return bank;
}

GbkText JoinBank(const TextList& lines) {
    GbkText out;
    for (const GbkText& line : lines)
        out.append(line).append("\r\n");
    return out;
}

} // namespace zhidu::bench
