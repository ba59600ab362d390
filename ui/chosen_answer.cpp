// How the answer to a question read from the screen or copied shows in the window. A sure answer
// leaves the window as a click on its line would; anything less shows no answer at all, since a
// wrong answer taken for the right one is worse than none.
#include "platform/gbk_codec.h"
#include "texts/window_texts.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"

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
    case UnsureReason::LowScore:
    case UnsureReason::None:
        break;
    }
    return GbkText(texts::kNoSimilarQuestion);
}

} // namespace

void MainWindow::ShowChosenAnswer(const ChosenAnswer& answer) {
    BringListToFront();
    ShowCount(answer.candidates.size());
    if (answer.verdict == AnswerVerdict::NoMatch || answer.candidates.empty()) {
        ShowNoAnswer(texts::kNoSimilarQuestion);
        ShowAnsweredQuestion(answer.question, true);
        return;
    }
    const bool sure = answer.verdict == AnswerVerdict::Sure && answer.chosen < answer.candidates.size();
    hitList_->ShowRanked(answer.candidates, sure ? static_cast<int>(answer.chosen) : -1);
    if (!sure) {
        SetCaption(texts::kWindowTitle);
        ShowAnsweredQuestion(answer.question, true);
        ShowStatus(UnsureStatus(answer));
        return;
    }
    SelectRow(static_cast<int>(answer.chosen));
    ShowAnswerOf(answer.candidates[answer.chosen].line, answer.optionLetter);
    ShowAnsweredQuestion(answer.question, false);
    ShowStatus(SimilarityText(answer.candidates[answer.chosen].score));
    emit SureAnswerShown(caption_, answer.question);
}

// The list was of another question: what stayed listed would pass for this one's candidates.
void MainWindow::ShowNoAnswer(std::string_view why) {
    hitList_->Items().ListBoxClear();
    ShowCount(0);
    SetCaption(texts::kWindowTitle);
    ShowStatus(why);
}

// The box shows the question's start, where a question differs from its neighbours; the tooltip
// stays until the list is filled anew.
void MainWindow::ShowAnsweredQuestion(const GbkText& question, bool intoBox) {
    if (intoBox) {
        SetSearchText(question);
        searchBox_->setCursorPosition(0);
    }
    searchBox_->setToolTip(GbkToQString(JoinTexts({texts::kAnsweredQuestion, question})));
}

} // namespace zhidu
