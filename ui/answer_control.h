// Answers from the screen and the clipboard (answer_modes.cpp): F2 frames a rectangle of the
// screen, F3 reads it again, the clipboard watch answers what is copied, the question followed
// is read when it changes; how an answer shows (chosen_answer.cpp), and where else a sure one is
// told (a notification, the tray icon). The best-matching lines of both banks are listed, best
// first, and a sure answer is shown as a click on its line would show it. The first answer after a
// change of the banks builds their index aside, while the window paints.
#pragma once

#include "search/answer_choice.h"

#include <QObject>

#include <functional>

class QAction;
class QTimer;

namespace zhidu {

class ClipboardWatch;
class ListCommands;
class QuestionFollow;
class ScreenAnswer;
class WindowControls;

class AnswerControl : public QObject {
    Q_OBJECT

  public:
    // A sure answer selects its line through `list`, as a click would. Adds the keys F2 and F3,
    // and the popup menu's entries for them and for the options, as last chosen.
    AnswerControl(WindowControls& controls, ListCommands& list, QObject* parent);

    void SelectScreenRegion();
    void CaptureRememberedRegion();
    // `certainty` says which characters of a recognised question may be misread.
    void AnswerQuestion(const GbkText& shown, const ReadCertainty& certainty = {});
    // Sure: the chosen line selected as by a click, its option letter and answer in the caption,
    // its similarity in the status label. Unsure: the candidates listed, none selected, the
    // question in the search box and the reason in the status label. No match: an empty list.
    void ShowChosenAnswer(const ChosenAnswer& answer);
    // No answer shown, no candidates listed, and `why` in the status label: for a read that gave
    // no text, and for a new question until it is answered.
    void ShowNoAnswer(std::string_view why);
    void SetClipboardWatch(bool on);
    void SetStayOnTop(bool on);
    ScreenAnswer& ScreenAnswers() { return *screenAnswer_; }
    QuestionFollow& FollowQuestion() { return *questionFollow_; }

  signals:
    // A sure answer shown: the caption as it shows it, and the question it answers. The
    // notification (answer_notice.h) and the tray icon (answer_tray.h) tell it where the user looks.
    void SureAnswerShown(const GbkText& caption, const GbkText& question);

  private:
    void AddMenuEntries();
    // Shows the answer to a question that arrives by itself (a copy, a finished recognition), or
    // that a read gave none: while a long command works it waits, the newest one only, until the
    // command is over.
    void WhenIdle(std::function<void()> answer);
    // The question an answer was for, seen from the search box: its tooltip, and the box itself
    // (scrolled to its start) when `intoBox`.
    void ShowAnsweredQuestion(const GbkText& question, bool intoBox);

    WindowControls& controls_;
    ListCommands& list_;
    ScreenAnswer* screenAnswer_ = nullptr;
    ClipboardWatch* clipboardWatch_ = nullptr;
    QuestionFollow* questionFollow_ = nullptr;
    std::function<void()> waitingAnswer_;
    QTimer* questionWait_ = nullptr;
    QAction* watchAction_ = nullptr;
    QAction* onTopAction_ = nullptr;
};

} // namespace zhidu
