#include "search/screen_question.h"

#include "search/page_timers.h"
#include "search/question_frame.h"
#include "search/question_options.h"
#include "search/word_list.h"
#include "text/entry_format.h"
#include "text/match_text.h"
#include "texts/question_words.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zhidu {
namespace {

constexpr std::string_view kQuestionWord = "\xB5\xDA"; // 第
constexpr std::string_view kQuestionMark = "\xCC\xE2"; // 题
// Chinese numerals as in 第三题.
constexpr std::string_view kNumerals =
    "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF\xB0\xCB\xBE\xC5\xCA\xAE";
constexpr std::size_t kLongestTag = 20; // bytes inside a leading bracket tag
// A screen question is never longer; the rest of a longer text (a whole page) is not looked at.
constexpr std::size_t kLongestQuestion = 4096;
// Lines of a page that may stand before the question's own lines (a header, a quiz's name).
constexpr std::size_t kLeadingLinesTried = 3;
// Without markers, two to this many short lines after the question may be its options.
constexpr std::size_t kMostUnmarkedOptions = 6;
constexpr std::size_t kLongestUnmarkedOption = 20; // match characters
// A page's line of counters and type words may name the quiz's subject beside them (古诗文, 国学).
constexpr std::size_t kMostWordsBesidePageWords = 4;

struct PageWords {
    WordList counter{texts::kPageCounterWords};
    WordList type{texts::kPageTypeWords};
    WordList buttons{texts::kPageButtons};

    static const PageWords& Get() {
        static const PageWords words;
        return words;
    }
};

bool IsChineseNumeral(std::string_view character) {
    if (character.size() != 2) return false;
    for (std::size_t i = 0; i < kNumerals.size(); i += 2) {
        if (kNumerals.substr(i, 2) == character) return true;
    }
    return false;
}

// Whether a number stands right before `begin` or right after `end` of `line`, gaps and colons
// between allowed: a counter's word counts only beside one (剩余17秒, 第3题, 得分: 10).
bool BesideNumber(std::string_view line, std::size_t begin, std::size_t end) {
    const auto between = [](char c) { return c == kGap || c == ':'; };
    while (begin > 0 && between(line[begin - 1]))
        --begin;
    while (end < line.size() && between(line[end]))
        ++end;
    return (begin > 0 && IsAsciiDigit(line[begin - 1])) || (end < line.size() && IsAsciiDigit(line[end]));
}

// Whether `line` asks: a question mark, or a blank to fill (an empty pair of brackets).
bool Asks(std::string_view line) {
    if (line.find('?') != std::string_view::npos) return true;
    for (std::size_t open = line.find('('); open != std::string_view::npos; open = line.find('(', open + 1)) {
        const std::size_t close = line.find_first_not_of(kGap, open + 1);
        if (close != std::string_view::npos && line[close] == ')') return true;
    }
    return false;
}

// A line of the page around the question: a counter, a timer, a type line (one or several of them,
// with a few words beside such as the quiz's subject), or buttons. A line that asks is none.
bool IsPageFurniture(std::string_view line) {
    if (Asks(line)) return false;
    const PageWords& words = PageWords::Get();
    GbkText characters; // all but digits, gaps and punctuation
    GbkText other;      // those that are no page word
    bool type = false;
    bool counter = false;
    bool digits = false;
    bool numbers = false; // 11/50, 00:17
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t typeLength = words.type.LongestAt(line, at).length;
        const std::size_t counterLength = words.counter.LongestAt(line, at).length;
        if (typeLength > 0 || counterLength > 0) {
            const std::size_t length = std::max(typeLength, counterLength);
            type = type || typeLength >= counterLength;
            counter = counter || (counterLength > typeLength && BesideNumber(line, at, at + length));
            characters.append(line.substr(at, length));
            at += length;
            continue;
        }
        const std::size_t width = CharacterWidth(line, at);
        if (IsAsciiDigit(line[at])) {
            digits = true;
            numbers = numbers || (at + 1 < line.size() && (line[at + 1] == '/' || line[at + 1] == ':'));
        } else if (width == 2 || IsAsciiAlnum(line[at])) {
            other.append(line.substr(at, width));
            characters.append(line.substr(at, width));
        }
        at += width;
    }
    const bool pageWords = type || counter || numbers;
    if (pageWords && MatchCharacters(other).size() <= kMostWordsBesidePageWords) return true;
    // Buttons are read whole before a counter's word inside them (下一题 holds 题).
    return !digits && (words.buttons.Covers(other) || words.buttons.Covers(characters));
}

// Whether `text` begins with a quotation mark or a title's <, which open what the question is about.
bool OpensQuote(std::string_view text) {
    for (const std::string_view open : {"\"", "<", "\xA1\xB8", "\xA1\xBA", "\xA1\xAE"}) { // 「 『 ‘
        if (text.starts_with(open)) return true;
    }
    return false;
}

// The length of a question number or tag at the start of `text`, or 0.
std::size_t LeadingNoiseLength(std::string_view text) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (OpensQuote(text)) return 0;
    if (!IsLeadByte(c) && !IsAsciiAlnum(text[0]) && c != '(' && c != '[') return 1; // punctuation
    if (IsAsciiDigit(text[0])) { // 12. 3、 and a counter such as 11/50
        std::size_t n = 0;
        while (n < text.size() && (IsAsciiDigit(text[n]) || text[n] == '/'))
            ++n;
        const std::size_t separator = SeparatorAt(text, n);
        if (separator > 0) return n + separator;
        return text.substr(0, n).find('/') != std::string_view::npos ? n : 0;
    }
    if (text.starts_with(kQuestionWord)) { // 第3题, 第三题, 第3/50题
        std::size_t n = kQuestionWord.size();
        while (n < text.size()) {
            if (IsAsciiDigit(text[n]) || text[n] == '/') {
                ++n;
            } else if (IsChineseNumeral(text.substr(n, 2))) {
                n += 2;
            } else {
                break;
            }
        }
        return text.substr(n).starts_with(kQuestionMark) ? n + kQuestionMark.size() : 0;
    }
    for (const auto& [open, close] :
         {std::pair<std::string_view, std::string_view>{"(", ")"}, {"[", "]"}, {kOpenMark, kCloseMark}}) {
        if (!text.starts_with(open)) continue;
        const std::size_t end =
            text.substr(0, kLongestTag + open.size() + close.size()).find(close, open.size());
        return end != std::string_view::npos && StartsCharacter(text, end) ? end + close.size() : 0;
    }
    if (const std::size_t type = PageWords::Get().type.LongestAt(text, 0).length; type > 0) return type;
    if (IsLeadByte(c) && text.size() > 1 && (c >= 0xA1 && c <= 0xA9)) return 2; // full-width symbols
    return 0;
}

// The lines of `standard`: split where a line feed starts a character, line ends trimmed, lines
// without a character that counts left out.
std::vector<std::string_view> LinesOf(std::string_view standard) {
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin < standard.size();) {
        std::size_t end = begin;
        while (end < standard.size() && standard[end] != '\n')
            end += CharacterWidth(standard, end);
        std::string_view line = standard.substr(begin, end - begin);
        begin = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\t') &&
               StartsCharacter(line, line.size() - 1))
            line.remove_suffix(1);
        while (!line.empty() && line.front() == kGap)
            line.remove_prefix(1);
        if (!MatchCharacters(line).empty()) lines.push_back(line);
    }
    return lines;
}

GbkText WithoutLeadingNoise(std::string_view question) {
    std::string_view rest = question;
    while (!rest.empty()) {
        const std::size_t noise = LeadingNoiseLength(rest);
        if (noise == 0) break;
        rest.remove_prefix(std::min(noise, rest.size()));
    }
    return GbkText(rest);
}

// A page cut into the question's lines (the last run of lines before the options that no page
// furniture interrupts) and the options its markers show.
struct Page {
    std::vector<std::string_view> question;
    std::vector<QuestionOption> options;
};

bool OnlyFurnitureFrom(const std::vector<std::string_view>& lines, std::size_t from) {
    return std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), IsPageFurniture);
}

Page CutPage(const std::vector<std::string_view>& lines) {
    Page page;
    std::size_t at = 0;
    for (; at < lines.size(); ++at) {
        const std::string_view line = lines[at];
        if (!page.question.empty() && StartsOption(line)) break;
        if (IsPageFurniture(line)) {
            if (!page.question.empty() && at + 1 < lines.size() && StartsOption(lines[at + 1]))
                continue; // a type line between the question and its options
            if (!page.question.empty() && OnlyFurnitureFrom(lines, at)) break; // the page's foot
            page.question.clear();
            continue;
        }
        page.question.push_back(line);
    }
    const std::size_t optionsBegin = at;
    for (; at < lines.size() && (StartsOption(lines[at]) || !IsPageFurniture(lines[at])); ++at)
        AddOptionLine(lines[at], page.options);
    if (page.options.size() < 2) { // one marker a recognition made of something else: no options
        page.options.clear();
        page.question.insert(page.question.end(), lines.begin() + static_cast<std::ptrdiff_t>(optionsBegin),
                             lines.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (page.options.empty() && !page.question.empty()) {
        const std::string_view last = page.question.back();
        const std::size_t inlineStart = InlineOptionsStart(last);
        if (inlineStart != std::string_view::npos) {
            AddInlineOptions(last, inlineStart, page.options);
            page.question.back() = last.substr(0, inlineStart);
        }
    }
    return page;
}

GbkText Joined(const std::vector<std::string_view>& lines, std::size_t begin, std::size_t end) {
    GbkText joined;
    for (std::size_t i = begin; i < end; ++i)
        joined.append(WithoutGaps(lines[i]));
    return WithoutLeadingNoise(joined);
}

// Whether a question may end with `line`: with a question mark, a colon, a blank to fill, or a
// frame (的作者是).
bool EndsAQuestion(std::string_view line) {
    return line.ends_with('?') || line.ends_with(':') || line.ends_with(')') || ShapeOf(line).frame != 0;
}

// The question from lines [begin, end) of the question's lines, and from fewer leading lines.
void AddReadings(const std::vector<std::string_view>& lines, std::size_t end,
                 const std::vector<QuestionOption>& options, std::vector<ScreenReading>& readings) {
    // The question ends with its last line that may end one: never are only the lines after it
    // (its options, unmarked) taken for the question.
    if (end == 0) return;
    std::size_t lastBegin = end - 1;
    while (lastBegin > 0 && !EndsAQuestion(lines[lastBegin]))
        --lastBegin;
    if (!EndsAQuestion(lines[lastBegin])) lastBegin = end - 1;
    for (std::size_t begin = 0; begin <= lastBegin && begin < kLeadingLinesTried; ++begin) {
        GbkText question = Joined(lines, begin, end);
        if (!MatchCharacters(question).empty()) readings.push_back({std::move(question), options});
    }
}

bool MayBeUnmarkedOption(std::string_view line) {
    return MatchCharacters(line).size() <= kLongestUnmarkedOption && !line.ends_with('?');
}

} // namespace

std::vector<ScreenReading> ReadScreen(std::string_view shown) {
    const GbkText standard = ToStandardForm(SpacesAsGaps(WithoutTimers(shown.substr(0, kLongestQuestion))));
    const Page page = CutPage(LinesOf(standard));
    const std::vector<std::string_view>& lines = page.question;
    std::vector<ScreenReading> readings;
    if (page.options.empty()) {
        // Short lines after a question's end are likelier its options than its own words.
        for (std::size_t count =
                 std::min(kMostUnmarkedOptions, lines.size() - std::min<std::size_t>(lines.size(), 1));
             count >= 2; --count) {
            const std::size_t first = lines.size() - count;
            const bool shortLines =
                std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end(),
                            [](std::string_view line) { return MayBeUnmarkedOption(line); });
            if (!shortLines || !EndsAQuestion(lines[first - 1])) continue;
            std::vector<QuestionOption> options;
            for (std::size_t i = first; i < lines.size(); ++i)
                options.push_back({static_cast<char>('A' + (i - first)), WithoutGaps(lines[i])});
            AddReadings(lines, first, options, readings);
        }
    }
    AddReadings(lines, lines.size(), page.options, readings);
    if (readings.empty()) readings.push_back({standard, {}});
    return readings;
}

GbkText ScreenQuestion(std::string_view shown) {
    return ReadScreen(shown).front().question;
}

} // namespace zhidu
