// New entries: the two entry boxes and the entry button.
#include "commands/entries.h"
#include "platform/controls.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/control_widgets.h"
#include "ui/list_commands.h"
#include "ui/window_controls.h"

namespace zhidu {

// An entry without a question is refused before anything changes: the boxes keep what they hold
// and nothing is saved. Any other entry, accepted or refused as a duplicate, empties the boxes and
// saves the bank, so a duplicate must be typed or pasted again.
void ListCommands::EnterNewEntry() {
    const GbkText question = TextOf(controls_.questionBox);
    if (IsBlankQuestion(question)) {
        controls_.ShowStatus(texts::kBlankQuestion);
        return;
    }
    const GbkText candidate = JoinTexts({question, kOpenMark, TextOf(controls_.answerBox), kCloseMark});
    if (AddEntryIfNew(controls_.store.mainBank, candidate)) {
        controls_.ShowNumberedStatus(texts::kAdded);
        controls_.ShowCount(controls_.store.mainBank.Size());
        newEntryLog_.Write(controls_.store.runDirectory, candidate);
    } else {
        controls_.ShowStatus(texts::kDuplicateEntry);
    }
    SetText(controls_.questionBox, {});
    SetText(controls_.answerBox, {});
    FocusControl(&controls_.window);
    SaveMainBank();
}

// Every left press replaces the box's text, even a press that only moves the caret.
void ListCommands::PasteIntoQuestionBox() {
    PasteInto(controls_.questionBox);
}

void ListCommands::PasteIntoAnswerBox() {
    PasteInto(controls_.answerBox);
}

void ListCommands::PasteInto(EditBox* box) {
    std::size_t leftOut = 0;
    SetText(box, ToStandardForm(ClipboardText(leftOut)));
    controls_.ShowLeftOutCount(leftOut);
}

void ListCommands::EmptyQuestionBox() {
    SetText(controls_.questionBox, {});
}

void ListCommands::EmptyAnswerBox() {
    SetText(controls_.answerBox, {});
}

} // namespace zhidu
