// Start-up and the loading of the main bank and the check bank.
#include "bank/embedded_banks.h"
#include "commands/load_bank.h"
#include "platform/controls.h"
#include "platform/input_decoding.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "texts/window_texts.h"
#include "ui/bank_control.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/window_controls.h"

#include <QPushButton>

#include <cstdint>

namespace zhidu {

BankControl::BankControl(WindowControls& controls, SearchControl& search, QObject* parent)
    : QObject(parent), controls_(controls), search_(search) {}

void BankControl::StartUp() {
    controls_.store.batchPosition = 1;
    controls_.store.runDirectory = QueryRunDirectory() + "/";
    LoadMainBank(BankSource::DefaultBank);
    LoadCheckBank();
    SetThemedLook(ThemedLook::Blue);
    controls_.BringListToFront();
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

bool BankControl::LoadMainBank(BankSource source) {
    const bool embedded = source == BankSource::DefaultBank;
    FileError openError;
    OwnedFile file = embedded ? OpenEmbeddedText(DefaultBank()) : OpenChosenFile("*.txt", openError);
    if (openError) controls_.ShowReadFailure(fileDialog_.fileName, openError);
    if (!file) return false;
    LongWork work(controls_.statusLabel);
    const DecodedInput input = work.Aside(
        [&] { return embedded ? EmbeddedInput(ReadText(file.get())) : ReadInputText(file.get()); });
    file.reset();
    if (input.error) {
        controls_.ShowReadFailure(fileDialog_.fileName, input.error);
        return false;
    }
    controls_.hitList->Items().ListBoxClear();
    LoadMainBankText(controls_.store.mainBank, input.text, controls_.FilterSelected(),
                     work.Tracker().Phase(0.0, 0.6));
    controls_.ListLines(controls_.store.mainBank.Lines(), work.Tracker().Phase(0.6, 1.0));
    controls_.ShowCount(controls_.store.mainBank.Size());
    controls_.ShowReplacedCount(input.replaced);
    return true;
}

void BankControl::LoadCheckBank() {
    LoadCheckText(controls_.store.checkBank, ReadText(OpenEmbeddedText(SecondBank()).get()));
    SetText(controls_.checkButton, IntToText(static_cast<std::int32_t>(controls_.store.checkBank.Size())));
}

// After a cancel the dialog still holds the default name, which is then opened from the current
// folder: a check file of that name there is loaded, and without one the check bank ends empty. A
// file that is there but cannot be opened or read leaves the check bank as it was.
void BankControl::LoadCheckList() {
    FileError openError;
    OwnedFile file = OpenChosenFile(texts::kCheckFileDefault, openError);
    if (openError) {
        controls_.ShowReadFailure(fileDialog_.fileName, openError);
        return;
    }
    LongWork work(controls_.statusLabel);
    const DecodedInput input = work.Aside([&] { return ReadInputText(file.get()); });
    file.reset();
    if (input.error) {
        controls_.ShowReadFailure(fileDialog_.fileName, input.error);
        return;
    }
    LoadCheckText(controls_.store.checkBank, input.text, work.Tracker());
    SetText(controls_.checkButton, CheckButtonCaption(controls_.store.checkBank));
    controls_.ShowReplacedCount(input.replaced);
}

OwnedFile BankControl::OpenEmbeddedText(std::string_view bytes) {
    OwnedFile file(OpenMemoryFile());
    WriteText(file.get(), {bytes});
    SeekToStart(file.get());
    return file;
}

// Files that are only read are opened for reading only, so a read-only file loads too.
OwnedFile BankControl::OpenChosenFile(std::string_view defaultName, FileError& error) {
    fileDialog_.type = DialogType::Open;
    fileDialog_.fileName = defaultName;
    fileDialog_.filter = texts::kTextFileFilter;
    Dialogs::Current().ShowOpenDialog(fileDialog_);
    OwnedFile file(OpenFile(fileDialog_.fileName, OpenMode::Read, ShareMode::DenyNone, &error));
    if (!file && NamesNoFile(error)) error = {};
    return file;
}

} // namespace zhidu
