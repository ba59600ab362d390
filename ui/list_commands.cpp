// The hit list, the commands of its popup menu and the save button.
#include "ui/list_commands.h"
#include "commands/delete_duplicates.h"
#include "commands/entries.h"
#include "commands/record_files.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/bank_control.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/window_controls.h"

namespace zhidu {

ListCommands::ListCommands(WindowControls& controls, BankControl& banks, QObject* parent)
    : QObject(parent), controls_(controls), banks_(banks) {}

void ListCommands::ShowAnswer() {
    const GbkText item = controls_.SelectedItem().value_or(GbkText());
    controls_.ShowAnswerOf(item);
    controls_.SetSearchText(item);
}

void ListCommands::SelectRow(int row) {
    controls_.hitList->SetSelection(row);
    ShowAnswer();
}

// The bank line removed is the one the search box names, normally the selected line itself; an
// item of the second bank names none. The bank is saved either way.
void ListCommands::DeleteEntry() {
    const int selected = controls_.hitList->Selection();
    if (selected >= 0) {
        LongWork work(controls_.statusLabel);
        controls_.hitList->Items().ListBoxDelete(selected);
        RemoveEntry(controls_.store.mainBank, controls_.SearchText(), work.Tracker());
    }
    controls_.ShowBankSize();
    SaveMainBank();
}

// The selected line leaves its place in the bank and comes back at the end with the search box's
// text; the item keeps its place in the list.
void ListCommands::ModifyEntry() {
    const std::optional<GbkText> item = controls_.SelectedItem();
    const GbkText replacement = controls_.SearchText();
    if (!item || !ReplaceEntry(controls_.store.mainBank, *item, replacement)) {
        controls_.ShowNumberedStatus(texts::kModifyRefused);
        return;
    }
    controls_.hitList->Items().ListBoxSetText(controls_.hitList->Selection(), replacement);
    controls_.ShowNumberedStatus(texts::kModified);
    SaveMainBank();
}

void ListCommands::RecordError() {
    if (!controls_.SelectedItem()) return;
    FileError error;
    controls_.ReportSave(zhidu::RecordError(controls_.store.runDirectory, controls_.SearchText(), &error),
                         texts::kErrorRecordFile, error);
}

// A line whose initials are recorded already is refused (添加失败); a record file that could not be
// read or written is a failed save.
void ListCommands::RecordUsage() {
    FileError error;
    const UsageRecord record =
        zhidu::RecordUsage(controls_.store.runDirectory, controls_.SearchText(), &error);
    if (controls_.ReportSave(record != UsageRecord::Failed, texts::kUsageRecordFile, error))
        controls_.ShowNumberedStatus(record == UsageRecord::Added ? texts::kAdded : texts::kAddFailed);
}

// Whatever the import prompt leads to, the list then shows the bank as it now is, so that no
// deleted line stays listed. A loaded bank is listed and counted by the loading; otherwise the
// count is that of a deletion.
void ListCommands::DeleteAllEntries() {
    controls_.store.mainBank.Clear();
    if (banks_.ImportPrompt()) return;
    controls_.ListLines(controls_.store.mainBank.Lines());
    controls_.ShowBankSize();
}

// A million lines take some hundreds of milliseconds to join, write and flush: the save runs on a
// thread of its own while the window paints. Nothing changes the bank meanwhile, since input waits.
// The run's first save keeps the bank an earlier run saved; when it cannot, nothing is saved.
void ListCommands::SaveMainBank() {
    FileError error;
    bool saved = false;
    {
        LongWork work(controls_.statusLabel);
        saved = work.Aside([&] {
            const std::string_view folder = controls_.store.runDirectory;
            return earlierBank_.KeepBeforeSave(folder, &error) &&
                   zhidu::SaveMainBank(controls_.store.mainBank, folder, &error);
        });
    }
    controls_.ReportSave(saved, texts::kSavedBankFile, error);
}

// Not saved: the saved bank changes only with the next save.
void ListCommands::DeleteDuplicates() {
    controls_.ShowStatus(texts::kProcessing);
    LongWork work(controls_.statusLabel);
    const Progress& progress = work.Tracker();
    controls_.store.mainBank.Assign(
        zhidu::DeleteDuplicates(controls_.store.mainBank.CopyLines(), progress.Phase(0.0, 0.4)),
        progress.Phase(0.4, 0.6));
    controls_.ListLines(controls_.store.mainBank.Lines(), progress.Phase(0.6, 1.0));
    controls_.ShowStatus(texts::kProcessingDone);
    controls_.ShowBankSize();
}

} // namespace zhidu
