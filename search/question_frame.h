// What a question asks (its frame: the next line, the author, the year …) and what it asks it
// about (its cue: the verse, name or phrase, often quoted). Two questions with the same cue and
// different frames have different answers, however few characters tell the frames apart.
#pragma once

#include "text/gbk_text.h"

#include <cstdint>

namespace zhidu {

// The kinds of question a frame asks, as a set of bits.
enum FrameKind : std::uint32_t {
    kNextLine = 1 << 0,
    kPreviousLine = 1 << 1,
    kFirstLine = 1 << 2,
    kLastLine = 1 << 3,
    kAuthor = 1 << 4,
    kTitle = 1 << 5,
    kChapter = 1 << 6,
    kBook = 1 << 7,
    kTune = 1 << 8,
    kDynasty = 1 << 9,
    kWhen = 1 << 10,
    kWhere = 1 << 11,
    kHowMany = 1 << 12,
    // What a fact question asks of its subject.
    kFounder = 1 << 13,
    kInventor = 1 << 14,
    kDiscoverer = 1 << 15,
    kCapital = 1 << 16,
    kSymbol = 1 << 17,
    kUnit = 1 << 18,
    // What a phrase means, against where it comes from (kSource) or who said it.
    kMeaning = 1 << 19,
    // Weak kinds, kept only when no other kind is found.
    kSource = 1 << 24,
    kWho = 1 << 25,
};
using FrameKinds = std::uint32_t;

struct QuestionShape {
    FrameKinds frame = 0; // 0: the question does not say what it asks
    GbkText quoted;       // the quoted part, when it has one
    GbkText unquoted;     // the question without its frame and the words that say nothing
    // What to compare with another question's cue: the quoted parts when both are quoted, else
    // the rest of both (a quoted verse against 在<诗经>中,青青子衿接下来一句是).
    const GbkText& CueAgainst(const QuestionShape& other) const {
        return !quoted.empty() && !other.quoted.empty() ? quoted : unquoted;
    }
};

// The shape of `question`, a text in standard form (a bank line's question part, or a screen
// question without its options).
QuestionShape ShapeOf(std::string_view question);

// Whether `kinds` say what is asked: a weak kind alone (出自, 谁) does not.
bool SaysWhatItAsks(FrameKinds kinds);

// How well a line asking `line` can answer a question asking `question`: 1 for the same kinds, a
// little less where one side does not say (or says only 出自 or 谁) or the kinds overlap, and 0.5
// for kinds that differ (下一句 and 作者), which keeps such a line under the match threshold.
double FrameAgreement(FrameKinds question, FrameKinds line);

} // namespace zhidu
