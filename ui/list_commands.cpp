// The hit list, the commands of its popup menu and the save button.
#include "commands/delete_duplicates.h"
#include "commands/entries.h"
#include "commands/record_files.h"
#include "text/entry_format.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"
#include "ui/texts.h"

namespace zhidu {

void MainWindow::ShowAnswer() {
    const GbkText item = SelectedItem().value_or(GbkText());
    ShowAnswerOf(item);
    SetSearchText(item);
}

void MainWindow::ShowAnswerOf(const GbkText& item) {
    SetCaption(JoinTexts({texts::kAnswerCaptionPrefix, ExtractAnswer(item)}));
}

// The bank line removed is the one the search box names, normally the selected line itself; an
// item of the second bank names none. The bank is saved either way.
void MainWindow::DeleteEntry() {
    const int selected = hitList_->Selection();
    if (selected >= 0) {
        hitList_->Items().ListBoxDelete(selected);
        RemoveEntry(store_.mainBank, SearchText());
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
    zhidu::RecordError(store_.runDirectory, SearchText());
}

// A record that could not be written counts as not added.
void MainWindow::RecordUsage() {
    const bool added = zhidu::RecordUsage(store_.runDirectory, SearchText()) == UsageRecord::Added;
    ShowNumberedStatus(added ? texts::kAdded : texts::kAddFailed);
}

// Whatever the import prompt leads to, the list then shows the bank as it now is, so that no
// deleted line stays listed.
void MainWindow::DeleteAllEntries() {
    store_.mainBank.Clear();
    ImportPrompt();
    ListLines(store_.mainBank.Lines());
    ShowCount(store_.mainBank.Size());
}

void MainWindow::SaveMainBank() {
    if (!zhidu::SaveMainBank(store_.mainBank, store_.runDirectory)) ShowNumberedStatus(texts::kSaveFailed);
}

// Not saved: the saved bank changes only with the next save.
void MainWindow::DeleteDuplicates() {
    ShowStatus(texts::kProcessing);
    store_.mainBank.Assign(zhidu::DeleteDuplicates(store_.mainBank.Lines()));
    ListLines(store_.mainBank.Lines());
    ShowStatus(texts::kProcessingDone);
    ShowBankSize();
}

} // namespace zhidu
