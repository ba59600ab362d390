// The hit list and what acts on its lines: a click, the popup menu's commands and the save button
// (list_commands.cpp), the list from the keyboard (hit_list_keys.cpp), and the entry boxes with
// the entry button (new_entries.cpp).
#pragma once

#include "commands/record_files.h"

#include <QObject>

namespace zhidu {

class BankControl;
class EditBox;
class WindowControls;

class ListCommands : public QObject {
    Q_OBJECT

  public:
    // 全部删除 ends in the import prompt of `banks`.
    ListCommands(WindowControls& controls, BankControl& banks, QObject* parent);

    // A click on a line: its answer in the caption, the line itself in the search box. The search
    // box names the line that the popup menu's commands act on.
    void ShowAnswer();
    // Selects row `row` and does what a click on it does. Every selection the program makes goes
    // through here, so that the list commands act on the line the user sees.
    void SelectRow(int row);

    void DeleteEntry();
    void ModifyEntry();
    void RecordError();
    void RecordUsage();
    void DeleteAllEntries();
    void SaveMainBank();
    void DeleteDuplicates();

    // The keyboard path: from the search box into the list and back, and the answer copied.
    void EnterHitList();
    void LeaveHitList();
    void CopySelectedAnswer();

    // New entries.
    void EnterNewEntry();
    void PasteIntoQuestionBox();
    void PasteIntoAnswerBox();
    void EmptyQuestionBox();
    void EmptyAnswerBox();

  private:
    // The clipboard into an entry box, in standard form.
    void PasteInto(EditBox* box);

    WindowControls& controls_;
    BankControl& banks_;
    NewEntryLog newEntryLog_;
    EarlierSavedBank earlierBank_;
};

} // namespace zhidu
