// New entries: the two entry boxes and the entry button.
#include "commands/entries.h"
#include "platform/controls.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/control_widgets.h"
#include "ui/main_window.h"

namespace zhidu {

// Accepted or refused, the boxes are emptied and the bank is saved, so a refused entry must be
// typed or pasted again.
void MainWindow::EnterNewEntry() {
    const GbkText candidate = JoinTexts({TextOf(questionBox_), kOpenMark, TextOf(answerBox_), kCloseMark});
    if (AddEntryIfNew(store_.mainBank, candidate)) {
        ShowNumberedStatus(texts::kAdded);
        ShowCount(store_.mainBank.Size());
        newEntryLog_.Write(store_.runDirectory, candidate);
    } else {
        ShowStatus(texts::kDuplicateEntry);
    }
    SetText(questionBox_, {});
    SetText(answerBox_, {});
    FocusControl(this);
    SaveMainBank();
}

// Every left press replaces the box's text, even a press that only moves the caret.
void MainWindow::PasteIntoQuestionBox() {
    PasteInto(questionBox_);
}

void MainWindow::PasteIntoAnswerBox() {
    PasteInto(answerBox_);
}

void MainWindow::PasteInto(EditBox* box) {
    std::size_t leftOut = 0;
    SetText(box, ToStandardForm(ClipboardText(leftOut)));
    ShowLeftOutCount(leftOut);
}

void MainWindow::EmptyQuestionBox() {
    SetText(questionBox_, {});
}

void MainWindow::EmptyAnswerBox() {
    SetText(answerBox_, {});
}

} // namespace zhidu
