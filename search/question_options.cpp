#include "search/question_options.h"

#include "search/word_list.h"
#include "text/entry_format.h"
#include "text/match_text.h"

namespace zhidu {
namespace {

constexpr std::string_view kEnumerationComma = "\xA1\xA2"; // 、

bool IsOptionLetter(char c) {
    return c >= 'A' && c <= 'F';
}
// What a recognition makes of the round button before an option letter: 9A, 8B, OC.
bool IsButtonJunk(char c) {
    return IsAsciiDigit(c) || c == 'O' || c == '@';
}

// An option marker that begins at `at`: where its letter is and where the option's text begins.
struct Marker {
    std::size_t begin = std::string_view::npos;
    char letter = 0;
    std::size_t textBegin = 0;
};

// The marker at `at` ("B." "B、" "B," "(B)" "9B."; at a line's start also "B" before a Chinese
// character), or none. A `packed` text (a bank line's question, written without spaces) takes
// only markers with a separator, which may follow a letter or digit: 是()A.110B.119.
Marker MarkerAt(std::string_view text, std::size_t at, bool lineStart, bool packed = false) {
    if (at > 0 && IsAsciiAlnum(text[at - 1]) && !packed) return {};
    std::size_t letter = at;
    if (letter < text.size() && text[letter] == '(') {
        if (letter + 2 < text.size() && IsOptionLetter(text[letter + 1]) && text[letter + 2] == ')')
            return {at, text[letter + 1], letter + 3};
        return {};
    }
    if (!packed && letter + 1 < text.size() && IsButtonJunk(text[letter]) && IsOptionLetter(text[letter + 1]))
        ++letter;
    if (letter >= text.size() || !IsOptionLetter(text[letter])) return {};
    const std::size_t separator = SeparatorAt(text, letter + 1);
    if (separator > 0) return {at, text[letter], letter + 1 + separator};
    if (packed) return {};
    const bool chineseNext =
        letter + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[letter + 1]));
    if (letter + 1 < text.size() && text[letter + 1] == kGap) return {at, text[letter], letter + 2};
    // A button read before the letter (9B) marks an option whatever follows: 9BNI is B, NI.
    if (letter > at && letter + 1 < text.size()) return {at, text[letter], letter + 1};
    if (lineStart && chineseNext) return {at, text[letter], letter + 1};
    return {};
}

// The markers of `text` in the order of their letters (A, then B …; a letter may be skipped when
// a recognition lost it), from `from` on.
std::vector<Marker> Markers(std::string_view text, std::size_t from, bool lineStart, bool packed = false) {
    std::vector<Marker> markers;
    for (std::size_t at = from; at < text.size();) {
        const Marker marker = MarkerAt(text, at, lineStart && at == from, packed);
        const char expected = markers.empty() ? 'A' : static_cast<char>(markers.back().letter + 1);
        if (marker.letter == 0 || (!markers.empty() && marker.letter <= markers.back().letter) ||
            (packed && marker.letter != expected)) {
            at += CharacterWidth(text, at);
            continue;
        }
        markers.push_back(marker);
        at = marker.textBegin;
    }
    return markers;
}

// The options that `markers` cut `text` into.
void AppendOptions(std::string_view text, const std::vector<Marker>& markers,
                   std::vector<QuestionOption>& options) {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const std::size_t end = i + 1 < markers.size() ? markers[i + 1].begin : text.size();
        options.push_back(
            {markers[i].letter, WithoutGaps(text.substr(markers[i].textBegin, end - markers[i].textBegin))});
    }
}

// The length of an option marker at the start of `line` that a recognition garbled beyond reading
// its letter ("(@)", "人)", "(《D)"): a closing parenthesis within the first three characters,
// with the option's text after it; 0 when there is none.
std::size_t GarbledMarkerLength(std::string_view line) {
    std::size_t at = 0;
    for (int characters = 0; characters < 3 && at < line.size(); ++characters) {
        if (line[at] == ')') return at + 1 < line.size() ? at + 1 : 0;
        at += CharacterWidth(line, at);
    }
    return 0;
}

} // namespace

bool StartsOption(std::string_view line) {
    return MarkerAt(line, 0, true).letter != 0 || GarbledMarkerLength(line) > 0;
}

void AddOptionLine(std::string_view line, std::vector<QuestionOption>& options) {
    const auto next = [&options] {
        return options.empty() ? 'A' : static_cast<char>(options.back().letter + 1);
    };
    std::vector<Marker> markers = Markers(line, 0, true);
    const std::size_t lead = markers.empty() ? line.size() : markers.front().begin;
    if (lead > 0) {
        const std::size_t garbled = GarbledMarkerLength(line);
        const std::string_view text =
            line.substr(garbled < lead ? garbled : 0, lead - (garbled < lead ? garbled : 0));
        if (!MatchCharacters(text).empty()) options.push_back({next(), WithoutGaps(text)});
    }
    for (Marker& marker : markers) {
        if (!options.empty() && marker.letter <= options.back().letter) marker.letter = next();
        const std::vector<Marker> one{marker};
        const std::size_t end = &marker == &markers.back() ? line.size() : (&marker + 1)->begin;
        AppendOptions(line.substr(0, end), one, options);
    }
}

// The length of the separator after a number or an option letter at `at`, or 0.
std::size_t SeparatorAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const char c = text[at];
    if (c == '.' || c == ',' || c == ':' || c == ')' || c == ';') return 1;
    return text.substr(at).starts_with(kEnumerationComma) ? kEnumerationComma.size() : 0;
}

// Where options begin inside the question's last line: an A marker that a B marker follows.
std::size_t InlineOptionsStart(std::string_view line) {
    const std::vector<Marker> markers = Markers(line, 0, false);
    if (markers.size() >= 2 && markers[0].letter == 'A') return markers[0].begin;
    return std::string_view::npos;
}

void AddInlineOptions(std::string_view line, std::size_t start, std::vector<QuestionOption>& options) {
    AppendOptions(line, Markers(line, start, false), options);
}

std::size_t HeldOptionsStart(std::string_view question) {
    const std::vector<Marker> markers = Markers(question, 0, false, true);
    if (markers.size() < 2) return std::string_view::npos;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const std::size_t end = i + 1 < markers.size() ? markers[i + 1].begin : question.size();
        if (MatchCharacters(question.substr(markers[i].textBegin, end - markers[i].textBegin)).empty())
            return std::string_view::npos;
    }
    return markers.front().begin;
}

void AddHeldOptions(std::string_view question, std::size_t start, std::vector<QuestionOption>& options) {
    AppendOptions(question, Markers(question, start, false, true), options);
}

GbkText SpacesAsGaps(std::string_view shown) {
    GbkText out;
    out.reserve(shown.size());
    for (std::size_t at = 0; at < shown.size(); at += CharacterWidth(shown, at)) {
        const std::string_view character = shown.substr(at, CharacterWidth(shown, at));
        out.append(character == " " || character == kFullWidthSpace ? std::string_view(&kGap, 1) : character);
    }
    return out;
}

GbkText WithoutGaps(std::string_view text) {
    GbkText out;
    for (std::size_t at = 0; at < text.size(); at += CharacterWidth(text, at)) {
        if (text[at] != kGap) out.append(text.substr(at, CharacterWidth(text, at)));
    }
    return out;
}

} // namespace zhidu
