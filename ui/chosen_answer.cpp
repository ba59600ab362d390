// How the answer to a question read from the screen or copied shows in the window. A sure answer
// leaves the window as a click on its line would; anything less shows no answer at all, since a
// wrong answer taken for the right one is worse than none.
#include "platform/gbk_codec.h"
#include "texts/window_texts.h"
#include "ui/answer_control.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/list_commands.h"
#include "ui/window_controls.h"

#include <cstdint>

namespace zhidu {

namespace {

GbkText UnsureStatus(const ChosenAnswer& answer) {
    switch (answer.reason) {
    case UnsureReason::CloseAnswers:
        return JoinTexts({texts::kCloseAnswersPrefix,
                          IntToText(static_cast<std::int32_t>(answer.closeAnswers)),
                          texts::kCloseAnswersSuffix});
    case UnsureReason::NoOptionMatches:
        return GbkText(texts::kNoOptionMatches);
    case UnsureReason::NotInBank:
        return JoinTexts({texts::kNotInBankPrefix, QuestionOfCandidate(answer.candidates[answer.chosen].line),
                          texts::kNotInBankSuffix});
    case UnsureReason::KindDiffers:
        return GbkText(texts::kKindDiffers);
    case UnsureReason::BareLetter:
        return GbkText(texts::kBareLetter);
    case UnsureReason::NoAnswer:
        return GbkText(texts::kBestLineHasNoAnswer);
    case UnsureReason::LowScore:
    case UnsureReason::None:
        break;
    }
    return GbkText(texts::kNoSimilarQuestion);
}

} // namespace

void AnswerControl::ShowChosenAnswer(const ChosenAnswer& answer) {
    controls_.BringListToFront();
    controls_.ShowCount(answer.candidates.size());
    if (answer.verdict == AnswerVerdict::NoMatch || answer.candidates.empty()) {
        ShowNoAnswer(texts::kNoSimilarQuestion);
        ShowAnsweredQuestion(answer.question, true);
        return;
    }
    const bool sure = answer.verdict == AnswerVerdict::Sure && answer.chosen < answer.candidates.size();
    controls_.hitList->ShowRanked(answer.candidates, sure ? static_cast<int>(answer.chosen) : -1);
    if (!sure) {
        controls_.SetCaption(texts::kWindowTitle);
        ShowAnsweredQuestion(answer.question, true);
        controls_.ShowStatus(UnsureStatus(answer));
        return;
    }
    list_.SelectRow(static_cast<int>(answer.chosen));
    controls_.ShowAnswerText(answer.answerText);
    ShowAnsweredQuestion(answer.question, false);
    controls_.ShowStatus(SimilarityText(answer.candidates[answer.chosen].score));
    emit SureAnswerShown(controls_.Caption(), answer.question);
}

// The list was of another question: what stayed listed would pass for this one's candidates.
void AnswerControl::ShowNoAnswer(std::string_view why) {
    controls_.hitList->Items().ListBoxClear();
    controls_.ShowCount(0);
    controls_.SetCaption(texts::kWindowTitle);
    controls_.ShowStatus(why);
}

// The box shows the question's start, where a question differs from its neighbours; the tooltip
// stays until the list is filled anew.
void AnswerControl::ShowAnsweredQuestion(const GbkText& question, bool intoBox) {
    if (intoBox) {
        controls_.SetSearchText(question);
        controls_.searchBox->setCursorPosition(0);
    }
    controls_.searchBox->setToolTip(GbkToQString(JoinTexts({texts::kAnsweredQuestion, question})));
}

} // namespace zhidu
