#include "search/page_timers.h"

#include "search/question_options.h"
#include "search/word_list.h"
#include "text/entry_format.h"
#include "texts/question_words.h"

namespace zhidu {
namespace {

constexpr std::string_view kSecond = "\xC3\xEB"; // 秒

struct TimerWords {
    WordList timer{texts::kPageTimerWords};
    WordList units{texts::kPageTimeUnits};

    static const TimerWords& Get() {
        static const TimerWords words;
        return words;
    }
};

// A text in standard form, one character for each character shown (a space of either width is a
// gap, kGap), with where each of its bytes came from.
struct Standard {
    GbkText text;
    std::vector<std::size_t> shownAt; // one more than text's bytes: the end
};

Standard StandardOf(std::string_view shown) {
    Standard out;
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t width = CharacterWidth(shown, at);
        const std::string_view character = shown.substr(at, width);
        const bool space = character == " " || character == kFullWidthSpace || character == "\r";
        const GbkText standard = space ? GbkText(1, kGap) : ToStandardForm(character);
        out.text += standard;
        out.shownAt.insert(out.shownAt.end(), standard.size(), at);
        at += width;
    }
    out.shownAt.push_back(shown.size());
    return out;
}

// The timers of one line of standard text, [begin, end) of `text`.
class LineTimers {
  public:
    LineTimers(std::string_view text, std::size_t begin, std::size_t end)
        : s_(text), begin_(begin), end_(end) {}

    void AddTo(std::vector<TextSpan>& spans) const {
        for (std::size_t at = begin_; at < end_;) {
            const std::size_t timer = TimerEnd(at);
            if (timer == std::string_view::npos) {
                at += CharacterWidth(s_, at);
                continue;
            }
            spans.push_back(Enclosed({at, timer}));
            at = timer;
        }
    }

  private:
    bool Digit(std::size_t at) const { return at < end_ && IsAsciiDigit(s_[at]); }
    bool Gap(std::size_t at) const { return at < end_ && s_[at] == kGap; }

    std::size_t DigitsEnd(std::size_t at) const {
        while (Digit(at))
            ++at;
        return at;
    }
    std::size_t GapsEnd(std::size_t at) const {
        while (Gap(at) || (at < end_ && s_[at] == ':'))
            ++at;
        return at;
    }
    // The first byte of the last character before `at` (that is not a gap), or npos at the line's
    // start. A GBK text is walked from its start: a trail byte may look like a lead byte.
    std::size_t Previous(std::size_t at, bool gaps = true) const {
        std::size_t before = std::string_view::npos;
        for (std::size_t i = begin_; i < at; i += CharacterWidth(s_, i))
            if (gaps || s_[i] != kGap) before = i;
        return before;
    }
    std::size_t Before(std::size_t at) const { return Previous(at, false); }
    bool AtLineEnd(std::size_t at) const {
        while (Gap(at))
            ++at;
        return at >= end_;
    }

    // A clock (00:48, 1:02:03) from `at`: its end, or npos.
    std::size_t ClockEnd(std::size_t at) const {
        std::size_t end = DigitsEnd(at);
        if (end == at) return std::string_view::npos;
        bool clock = false;
        // A recogniser may read spaces around the colon (00 : 48).
        for (std::size_t colon = SkipGaps(end); colon < end_ && s_[colon] == ':'; colon = SkipGaps(end)) {
            const std::size_t digits = SkipGaps(colon + 1);
            if (DigitsEnd(digits) != digits + 2) break;
            end = digits + 2;
            clock = true;
        }
        return clock ? end : std::string_view::npos;
    }
    std::size_t SkipGaps(std::size_t at) const {
        while (Gap(at))
            ++at;
        return at;
    }
    // Numbers with units (48秒, 1分20秒) from `at`, with seconds among them when `seconds`.
    std::size_t UnitsEnd(std::size_t at, bool seconds) const {
        bool any = false;
        bool second = false;
        for (std::size_t digits = DigitsEnd(at); digits > at; digits = DigitsEnd(at)) {
            const std::size_t unit = TimerWords::Get().units.LongestAt(s_.substr(0, end_), digits).length;
            if (unit == 0) break;
            second = second || s_.substr(digits).starts_with(kSecond);
            any = true;
            at = digits + unit;
        }
        return any && (second || !seconds) && !Digit(at) ? at : std::string_view::npos;
    }

    // A timer word and the time after it, or a time that stands apart from the question's words.
    std::size_t TimerEnd(std::size_t at) const {
        if (const std::size_t word = TimerWords::Get().timer.LongestAt(s_.substr(0, end_), at).length;
            word > 0) {
            const std::size_t time = GapsEnd(at + word);
            for (const std::size_t end : {ClockEnd(time), UnitsEnd(time, false)})
                if (end != std::string_view::npos) return end;
            const std::size_t digits = DigitsEnd(time);
            return digits > time && AtLineEnd(digits) ? digits : std::string_view::npos;
        }
        // A time's digits are not part of a longer number or word (A1, 3.00:48). A digit is never
        // a trail byte; a letter may be.
        if (!Digit(at) || (at > begin_ && Digit(at - 1))) return std::string_view::npos;
        if (at > begin_ && CharacterWidth(s_, Previous(at)) == 1 &&
            (IsAsciiAlnum(s_[at - 1]) || s_[at - 1] == '.'))
            return std::string_view::npos;
        const std::size_t before = Before(at);
        const bool lineStart = before == std::string_view::npos;
        if (const std::size_t clock = ClockEnd(at); clock != std::string_view::npos) {
            const bool apart = at > begin_ && Gap(at - 1) && Gap(clock);
            return lineStart || AtLineEnd(clock) || apart ? clock : std::string_view::npos;
        }
        // Seconds alone stand after the question's end or a blank, or before the question, apart.
        const std::size_t seconds = UnitsEnd(at, true);
        if (seconds == std::string_view::npos) return seconds;
        const bool afterQuestion = !lineStart && (s_[before] == '?' || s_[before] == ')');
        if (AtLineEnd(seconds) && (lineStart || afterQuestion)) return seconds;
        return lineStart && Gap(seconds) ? seconds : std::string_view::npos;
    }

    // A timer in brackets of its own goes with them: (剩余00:48).
    TextSpan Enclosed(TextSpan span) const {
        const std::size_t before = Before(span.begin);
        std::size_t after = span.end;
        while (Gap(after))
            ++after;
        if (before != std::string_view::npos && s_[before] == '(' && after < end_ && s_[after] == ')')
            return {before, after + 1};
        return span;
    }

    std::string_view s_;
    std::size_t begin_;
    std::size_t end_;
};

} // namespace

std::vector<TextSpan> TimerSpans(std::string_view shown) {
    const Standard standard = StandardOf(shown);
    const std::string_view text = standard.text;
    std::vector<TextSpan> spans;
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        LineTimers(text, begin, end).AddTo(spans);
        begin = end + 1;
    }
    for (TextSpan& span : spans)
        span = {standard.shownAt[span.begin], standard.shownAt[span.end]};
    return spans;
}

GbkText WithoutTimers(std::string_view shown) {
    GbkText out;
    std::size_t at = 0;
    for (const TextSpan& span : TimerSpans(shown)) {
        out.append(shown.substr(at, span.begin - at));
        at = span.end;
    }
    out.append(shown.substr(at));
    return out;
}

} // namespace zhidu
