#include "search/answer_choice.h"

#include "search/screen_question.h"

namespace zhidu {

ChosenAnswer ChooseAnswer(const Bank& mainBank, const Bank& checkBank, std::string_view shown,
                          std::size_t top) {
    ChosenAnswer answer;
    answer.question = ScreenQuestion(shown);
    answer.candidates = FindBestMatches(mainBank, checkBank, shown, top);
    if (!answer.candidates.empty()) answer.verdict = AnswerVerdict::Sure;
    return answer;
}

} // namespace zhidu
