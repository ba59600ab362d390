// The hit list, the commands of its popup menu and the save button.
#include "commands/delete_duplicates.h"
#include "commands/entries.h"
#include "commands/record_files.h"
#include "search/answer_choice.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/main_window.h"

namespace zhidu {

void MainWindow::ShowAnswer() {
    const GbkText item = SelectedItem().value_or(GbkText());
    ShowAnswerOf(item);
    SetSearchText(item);
}

void MainWindow::SelectRow(int row) {
    hitList_->SetSelection(row);
    ShowAnswer();
}

void MainWindow::ShowAnswerOf(const GbkText& item, char optionLetter) {
    SetCaption(JoinTexts({texts::kAnswerCaptionPrefix, AnswerText(item, optionLetter)}));
}

// The bank line removed is the one the search box names, normally the selected line itself; an
// item of the second bank names none. The bank is saved either way.
void MainWindow::DeleteEntry() {
    const int selected = hitList_->Selection();
    if (selected >= 0) {
        LongWork work(statusLabel_);
        hitList_->Items().ListBoxDelete(selected);
        RemoveEntry(store_.mainBank, SearchText(), work.Tracker());
    }
    ShowBankSize();
    SaveMainBank();
}

// The selected line leaves its place in the bank and comes back at the end with the search box's
// text; the item keeps its place in the list.
void MainWindow::ModifyEntry() {
    const std::optional<GbkText> item = SelectedItem();
    const GbkText replacement = SearchText();
    if (!item || !ReplaceEntry(store_.mainBank, *item, replacement)) {
        ShowNumberedStatus(texts::kModifyRefused);
        return;
    }
    hitList_->Items().ListBoxSetText(hitList_->Selection(), replacement);
    ShowNumberedStatus(texts::kModified);
    SaveMainBank();
}

void MainWindow::RecordError() {
    if (!SelectedItem()) return;
    FileError error;
    ReportSave(zhidu::RecordError(store_.runDirectory, SearchText(), &error), texts::kErrorRecordFile, error);
}

// A line whose initials are recorded already is refused (添加失败); a record file that could not be
// read or written is a failed save.
void MainWindow::RecordUsage() {
    FileError error;
    const UsageRecord record = zhidu::RecordUsage(store_.runDirectory, SearchText(), &error);
    if (ReportSave(record != UsageRecord::Failed, texts::kUsageRecordFile, error))
        ShowNumberedStatus(record == UsageRecord::Added ? texts::kAdded : texts::kAddFailed);
}

// Whatever the import prompt leads to, the list then shows the bank as it now is, so that no
// deleted line stays listed. A loaded bank is listed and counted by the loading; otherwise the
// count is that of a deletion.
void MainWindow::DeleteAllEntries() {
    store_.mainBank.Clear();
    if (ImportPrompt()) return;
    ListLines(store_.mainBank.Lines());
    ShowBankSize();
}

// A million lines take some hundreds of milliseconds to join, write and flush: the save runs on a
// thread of its own while the window paints. Nothing changes the bank meanwhile, since input waits.
void MainWindow::SaveMainBank() {
    FileError error;
    bool saved = false;
    {
        LongWork work(statusLabel_);
        saved = work.Aside([&] { return zhidu::SaveMainBank(store_.mainBank, store_.runDirectory, &error); });
    }
    ReportSave(saved, texts::kSavedBankFile, error);
}

// Not saved: the saved bank changes only with the next save.
void MainWindow::DeleteDuplicates() {
    ShowStatus(texts::kProcessing);
    LongWork work(statusLabel_);
    const Progress& progress = work.Tracker();
    store_.mainBank.Assign(zhidu::DeleteDuplicates(store_.mainBank.Lines(), progress.Phase(0.0, 0.4)),
                           progress.Phase(0.4, 0.6));
    ListLines(store_.mainBank.Lines(), progress.Phase(0.6, 1.0));
    ShowStatus(texts::kProcessingDone);
    ShowBankSize();
}

} // namespace zhidu
