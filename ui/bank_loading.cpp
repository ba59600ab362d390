// Start-up and the loading of the main bank and the check bank.
#include "bank/embedded_banks.h"
#include "commands/load_bank.h"
#include "commands/question_file.h"
#include "platform/gbk_codec.h"
#include "platform/input_decoding.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/bank_control.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/window_controls.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace zhidu {

BankControl::BankControl(WindowControls& controls, SearchControl& search, QObject* parent)
    : QObject(parent), controls_(controls), search_(search) {
    AddLastBankOption();
}

void BankControl::StartUp() {
    controls_.store.batchPosition = 1;
    controls_.store.runDirectory = QueryRunDirectory() + "/";
    LoadStartBank();
    LoadCheckBank();
    controls_.BringListToFront();
}

void BankControl::AddLastBankOption() {
    QAction* option = controls_.listMenu->addAction(GbkToQString(texts::kMenuLoadLastBank));
    option->setCheckable(true);
    option->setChecked(options::LoadLastBank());
    connect(option, &QAction::toggled, this, [](bool on) { options::SetLoadLastBank(on); });
}

// A saved bank that is missing or cannot be read leaves the built-in bank, and the status label
// says which of the two the window starts with.
void BankControl::LoadStartBank() {
    if (!options::LoadLastBank()) {
        LoadMainBank(BankSource::DefaultBank);
        return;
    }
    const GbkText path = JoinTexts({controls_.store.runDirectory, texts::kSavedBankFile});
    FileError error;
    if (LoadLastSavedBank(path, error)) {
        controls_.ShowStatus(
            JoinTexts({texts::kLastBankLoaded, " ", texts::kSavedBankFile, texts::kLastBankCountOpen,
                       IntToText(static_cast<std::int32_t>(controls_.store.mainBank.Size())),
                       texts::kLastBankCountClose}));
        return;
    }
    LoadMainBank(BankSource::DefaultBank);
    if (NamesNoFile(error)) {
        controls_.ShowStatus(texts::kNoLastBank);
        return;
    }
    controls_.ShowStatus(texts::kLastBankUnreadable);
    std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("read", path, error).c_str());
}

bool BankControl::LoadLastSavedBank(std::string_view path, FileError& error) {
    OwnedFile file(OpenFile(path, OpenMode::Read, ShareMode::DenyNone, &error));
    if (!file) return false;
    LongWork work(controls_.statusLabel);
    const DecodedInput input = work.Aside([&] { return ReadInputText(file.get()); });
    file.reset();
    if (input.error) {
        error = input.error;
        return false;
    }
    controls_.hitList->Items().ListBoxClear();
    LoadSavedBankText(controls_.store.mainBank, input.text, work.Tracker().Phase(0.0, 0.6));
    controls_.ListLines(controls_.store.mainBank.Lines(), work.Tracker().Phase(0.6, 1.0));
    controls_.ShowCount(controls_.store.mainBank.Size());
    return true;
}

// A file that cannot be opened or read leaves the bank and the list as they were. The built-in bank
// is GBK already and in memory: it is appended as it is, with nothing to read aside.
bool BankControl::LoadMainBank(BankSource source) {
    if (source == BankSource::DefaultBank) {
        LongWork work(controls_.statusLabel);
        DecodedInput input;
        input.text = DefaultBank();
        ShowLoadedMainBank(input, work);
        return true;
    }
    FileError openError;
    OwnedFile file = OpenChosenFile("*.txt", openError);
    if (openError) controls_.ShowReadFailure(fileDialog_.fileName, openError);
    if (!file) return false;
    std::optional<QuestionFile> read;
    {
        LongWork work(controls_.statusLabel);
        FileError error;
        read = work.Aside([&]() -> std::optional<QuestionFile> {
            std::optional<ByteBuffer> bytes = ReadRawBytes(file.get(), &error);
            if (!bytes) return std::nullopt;
            return ReadQuestionFile(fileDialog_.fileName, std::move(*bytes));
        });
        file.reset();
        if (!read) {
            controls_.ShowReadFailure(fileDialog_.fileName, error);
            return false;
        }
        if (read->asBankText) {
            ShowLoadedMainBank(read->input, work);
            return true;
        }
    }
    return ImportQuestions(*read);
}

void BankControl::ShowLoadedMainBank(const DecodedInput& input, const LongWork& work) {
    controls_.hitList->Items().ListBoxClear();
    LoadMainBankText(controls_.store.mainBank, input.text, controls_.FilterSelected(),
                     work.Tracker().Phase(0.0, 0.6));
    controls_.ListLines(controls_.store.mainBank.Lines(), work.Tracker().Phase(0.6, 1.0));
    controls_.ShowCount(controls_.store.mainBank.Size());
    controls_.ShowReplacedCount(input.replaced);
}

void BankControl::LoadCheckBank() {
    LoadCheckText(controls_.store.checkBank, SecondBank());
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
