// What tells a question from a bank line that looks like it: a number, a negation, a side, or any
// other word of substance that one of them holds and the other lacks. A line so like the question
// that only one such word differs is the bank's neighbouring question, not this one.
#pragma once

#include "platform/text_recognition.h"
#include "search/question_frame.h"
#include "text/match_text.h"

#include <cstdint>
#include <vector>

namespace zhidu {

// How surely each character of a question was read. Typed or copied text is certain; a
// recognised text names the characters the recogniser was unsure of, which may differ from a
// line's for no other reason than a misreading.
struct ReadCertainty {
    std::vector<MatchCode> uncertain;

    bool IsUncertain(MatchCode code) const;
};

// The certainty of a recognised text: the characters whose confidence is under kSureRecognition.
ReadCertainty CertaintyOf(const Recognition& read);

enum CueDifferenceKind : std::uint8_t {
    kNumberDiffers = 1 << 0,   // 100米 against 50米, 二十二 against 二十
    kNegationDiffers = 1 << 1, // 不得, 可以, 禁止, 必须
    kSideDiffers = 1 << 2,     // 男 against 女, 左 against 右, 大于 against 小于
    kContentDiffers = 1 << 3,  // any other word of substance: a name, a thing, an act (通过, 施行)
};

struct CueDifference {
    std::uint8_t kinds = 0; // 0: the two cues say the same, whatever their wording
    GbkText questionOnly;   // what the question holds and the line lacks, in the question's order
    GbkText lineOnly;       // what the line holds and the question lacks

    bool Any() const { return kinds != 0; }
};

// The difference between the cue of `question` and that of `line` (their shapes), leaving out
// what only words the grammar, and what `certainty` says may be a misreading.
CueDifference DifferenceOf(const QuestionShape& question, const QuestionShape& line,
                           const ReadCertainty& certainty);

} // namespace zhidu
