#include "search/question_frame.h"

#include "search/answer_thresholds.h"
#include "search/word_list.h"
#include "text/match_text.h"
#include "texts/question_words.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace zhidu {
namespace {

constexpr FrameKinds kWeakKinds = kSource | kWho;

// The phrases of every kind (tagged with it), and the filler words around them.
struct FrameWords {
    WordList phrases;
    WordList fillerBefore{texts::kFrameFillerBefore};
    WordList fillerAfter{texts::kFrameFillerAfter};
    WordList noise{texts::kCueNoise};

    static const FrameWords& Get() {
        static const FrameWords words;
        return words;
    }

  private:
    FrameWords() {
        const std::array<std::pair<std::string_view, FrameKinds>, 22> kinds = {{
            {texts::kFrameNext, kNextLine},     {texts::kFramePrevious, kPreviousLine},
            {texts::kFrameFirst, kFirstLine},   {texts::kFrameLast, kLastLine},
            {texts::kFrameAuthor, kAuthor},     {texts::kFrameTitle, kTitle},
            {texts::kFrameChapter, kChapter},   {texts::kFrameBook, kBook},
            {texts::kFrameTune, kTune},         {texts::kFrameDynasty, kDynasty},
            {texts::kFrameWhen, kWhen},         {texts::kFrameWhere, kWhere},
            {texts::kFrameHowMany, kHowMany},   {texts::kFrameFounder, kFounder},
            {texts::kFrameInventor, kInventor}, {texts::kFrameDiscoverer, kDiscoverer},
            {texts::kFrameCapital, kCapital},   {texts::kFrameSymbol, kSymbol},
            {texts::kFrameUnit, kUnit},         {texts::kFrameMeaning, kMeaning},
            {texts::kFrameSource, kSource},     {texts::kFrameWho, kWho},
        }};
        for (const auto& [list, kind] : kinds)
            phrases.Add(list, kind);
    }
};

// The closing mark of the quotation mark at `at`, or an empty view when none opens there.
std::string_view ClosingQuote(std::string_view text, std::size_t at) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kQuotes = {{
        {"\"", "\""},
        {"\xA1\xB8", "\xA1\xB9"}, // 「」
        {"\xA1\xBA", "\xA1\xBB"}, // 『』
        {"\xA1\xAE", "\xA1\xAF"}, // ‘’
    }};
    for (const auto& [open, close] : kQuotes) {
        if (text.substr(at).starts_with(open)) return close;
    }
    return {};
}

// Where the text is quoted: a byte mask, and the quoted characters joined.
struct Quoted {
    std::vector<char> inside;
    GbkText text;
};

Quoted FindQuoted(std::string_view text) {
    Quoted quoted{std::vector<char>(text.size(), 0), {}};
    for (std::size_t at = 0; at < text.size(); at += CharacterWidth(text, at)) {
        const std::string_view close = ClosingQuote(text, at);
        if (close.empty()) continue;
        const std::size_t begin = at + (text[at] == '"' ? 1 : 2);
        std::size_t end = begin;
        while (end < text.size() && !text.substr(end).starts_with(close))
            end += CharacterWidth(text, end);
        if (end >= text.size()) break; // an unclosed mark quotes nothing
        std::fill(quoted.inside.begin() + static_cast<std::ptrdiff_t>(begin),
                  quoted.inside.begin() + static_cast<std::ptrdiff_t>(end), 1);
        quoted.text.append(text.substr(begin, end - begin));
        at = end;
    }
    return quoted;
}

bool IsPunctuation(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return c >= 0xA1 && c <= 0xA9;
}

// Widens the frame phrase [begin, end) over the filler words next to it, within its clause.
std::pair<std::size_t, std::size_t> WithFiller(std::string_view text, const std::vector<char>& quoted,
                                               std::size_t begin, std::size_t end) {
    const FrameWords& words = FrameWords::Get();
    while (begin > 0 && !quoted[begin - 1]) {
        const std::size_t length = words.fillerBefore.LongestBefore(text, begin).length;
        if (length == 0) break;
        begin -= length;
    }
    while (end < text.size() && !quoted[end] && !IsPunctuation(text, end)) {
        const std::size_t length = words.fillerAfter.LongestAt(text, end).length;
        if (length == 0) break;
        end += length;
    }
    return {begin, end};
}

// The frame phrase at `at` outside the quoted part, unless one that begins inside it reaches further
// (在哪 against 哪一年 in 发生在哪一年).
WordList::Found PhraseAt(std::string_view text, const std::vector<char>& quoted, std::size_t at) {
    const WordList& phrases = FrameWords::Get().phrases;
    if (quoted[at]) return {};
    const WordList::Found phrase = phrases.LongestAt(text, at);
    const std::size_t end = at + phrase.length;
    for (std::size_t inside = at + CharacterWidth(text, at); inside < end;
         inside += CharacterWidth(text, inside)) {
        if (!quoted[inside] && inside + phrases.LongestAt(text, inside).length > end) return {};
    }
    return phrase;
}

// Marks the words that say nothing of what the question is about, outside the quoted part.
void MarkNoise(std::string_view text, const std::vector<char>& quoted, std::vector<char>& marked) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = quoted[at] ? 0 : FrameWords::Get().noise.LongestAt(text, at).length;
        if (length == 0) {
            at += CharacterWidth(text, at);
            continue;
        }
        std::fill(marked.begin() + static_cast<std::ptrdiff_t>(at),
                  marked.begin() + static_cast<std::ptrdiff_t>(at + length), 1);
        at += length;
    }
}

// The text without the punctuation at its ends.
GbkText TrimPunctuation(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsPunctuation(text, begin))
        begin += CharacterWidth(text, begin);
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size(); at += CharacterWidth(text, at)) {
        if (!IsPunctuation(text, at)) end = at + CharacterWidth(text, at);
    }
    return GbkText(text.substr(begin, end - begin));
}

} // namespace

QuestionShape ShapeOf(std::string_view question) {
    const Quoted quoted = FindQuoted(question);
    QuestionShape shape;
    FrameKinds weak = 0;
    std::vector<char> inFrame(question.size(), 0);
    for (std::size_t at = 0; at < question.size();) {
        const WordList::Found phrase = PhraseAt(question, quoted.inside, at);
        if (phrase.length == 0) {
            at += CharacterWidth(question, at);
            continue;
        }
        (phrase.tag & kWeakKinds ? weak : shape.frame) |= phrase.tag;
        const auto [begin, end] = WithFiller(question, quoted.inside, at, at + phrase.length);
        std::fill(inFrame.begin() + static_cast<std::ptrdiff_t>(begin),
                  inFrame.begin() + static_cast<std::ptrdiff_t>(end), 1);
        at += phrase.length; // a filler word may begin the next phrase (出自 哪位诗人)
    }
    if (shape.frame == 0) shape.frame = weak;
    if (MatchCharacters(quoted.text).size() >= 2) shape.quoted = TrimPunctuation(quoted.text);
    MarkNoise(question, quoted.inside, inFrame);
    for (std::size_t at = 0; at < question.size(); ++at) {
        if (!inFrame[at]) shape.unquoted.push_back(question[at]);
    }
    if (MatchCharacters(shape.unquoted).empty()) shape.unquoted = GbkText(question);
    shape.unquoted = TrimPunctuation(shape.unquoted);
    return shape;
}

bool SaysWhatItAsks(FrameKinds kinds) {
    return (kinds & ~kWeakKinds) != 0;
}

double FrameAgreement(FrameKinds question, FrameKinds line) {
    if (question == line) return 1.0;
    // A weak kind alone says too little to rule a line out: 谁 may be a verse's own word.
    if (!SaysWhatItAsks(question) || !SaysWhatItAsks(line)) return kFrameUnsaid;
    return (question & line) != 0 ? kFrameUnsaid : kFrameDiffers;
}

} // namespace zhidu
