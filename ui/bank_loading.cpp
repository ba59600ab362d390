// Start-up and the loading of the main bank and the check bank.
#include "bank/embedded_banks.h"
#include "commands/load_bank.h"
#include "platform/controls.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "texts/window_texts.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/main_window.h"

#include <QPushButton>

#include <algorithm>
#include <cstdint>

namespace zhidu {

void MainWindow::StartUp() {
    store_.batchPosition = 1;
    store_.runDirectory = QueryRunDirectory() + "/";
    LoadMainBank(BankSource::DefaultBank);
    LoadCheckBank();
    SetThemedLook(ThemedLook::Blue);
    BringListToFront();
}

// A file that cannot be opened or read leaves the bank and the list as they were.
namespace {

// The embedded bank as a chosen file's input: GBK already, read whole.
DecodedInput EmbeddedInput(GbkText text) {
    DecodedInput input;
    input.text = std::move(text);
    return input;
}

} // namespace

bool MainWindow::LoadMainBank(BankSource source) {
    const bool embedded = source == BankSource::DefaultBank;
    FileError openError;
    OwnedFile file = embedded ? OpenEmbeddedText(DefaultBank()) : OpenChosenFile("*.txt", openError);
    if (openError) ShowReadFailure(fileDialog_.fileName, openError);
    if (!file) return false;
    LongWork work(statusLabel_);
    const DecodedInput input = work.Aside(
        [&] { return embedded ? EmbeddedInput(ReadText(file.get())) : ReadInputText(file.get()); });
    file.reset();
    if (input.error) {
        ShowReadFailure(fileDialog_.fileName, input.error);
        return false;
    }
    hitList_->Items().ListBoxClear(work.Tracker().Phase(0.0, 0.2));
    LoadMainBankText(store_.mainBank, input.text, FilterSelected(), work.Tracker().Phase(0.2, 0.6));
    ListLines(store_.mainBank.Lines(), work.Tracker().Phase(0.6, 1.0));
    ShowCount(store_.mainBank.Size());
    ShowReplacedCount(input.replaced);
    return true;
}

void MainWindow::LoadCheckBank() {
    LoadCheckText(store_.checkBank, ReadText(OpenEmbeddedText(SecondBank()).get()));
    SetText(checkButton_, IntToText(static_cast<std::int32_t>(store_.checkBank.Size())));
}

// After a cancel the dialog still holds the default name, which is then opened from the current
// folder: a check file of that name there is loaded, and without one the check bank ends empty. A
// file that is there but cannot be opened or read leaves the check bank as it was.
void MainWindow::LoadCheckList() {
    FileError openError;
    OwnedFile file = OpenChosenFile(texts::kCheckFileDefault, openError);
    if (openError) {
        ShowReadFailure(fileDialog_.fileName, openError);
        return;
    }
    LongWork work(statusLabel_);
    const DecodedInput input = work.Aside([&] { return ReadInputText(file.get()); });
    file.reset();
    if (input.error) {
        ShowReadFailure(fileDialog_.fileName, input.error);
        return;
    }
    LoadCheckText(store_.checkBank, input.text, work.Tracker());
    SetText(checkButton_, CheckButtonCaption(store_.checkBank));
    ShowReplacedCount(input.replaced);
}

OwnedFile MainWindow::OpenEmbeddedText(std::string_view bytes) {
    OwnedFile file(OpenMemoryFile());
    WriteText(file.get(), {bytes});
    SeekToStart(file.get());
    return file;
}

// Files that are only read are opened for reading only, so a read-only file loads too.
OwnedFile MainWindow::OpenChosenFile(std::string_view defaultName, FileError& error) {
    fileDialog_.type = DialogType::Open;
    fileDialog_.fileName = defaultName;
    fileDialog_.filter = texts::kTextFileFilter;
    Dialogs::Current().ShowOpenDialog(fileDialog_);
    OwnedFile file(OpenFile(fileDialog_.fileName, OpenMode::Read, ShareMode::DenyNone, &error));
    if (!file && NamesNoFile(error)) error = {};
    return file;
}

void MainWindow::ShowReplacedCount(std::size_t replaced, std::string_view before) {
    if (replaced == 0) return;
    const GbkText count = IntToText(static_cast<std::int32_t>(std::min<std::size_t>(replaced, INT32_MAX)));
    ShowStatus(JoinTexts(
        {before, before.empty() ? "" : " ", texts::kConvertedToGbk, count, texts::kCharactersSuffix}));
}

} // namespace zhidu
