// Where the window's memory goes with a large bank: `measure_memory FILE` imports FILE into the
// real window (offscreen) the way the count label's import prompt does, then answers a question,
// runs a search and lists the whole bank again, and prints the resident memory and the heap in
// use after each stage, with their ratio to the file's size. `measure_memory FILE parts` builds the same
// pieces one by one without a window and prints the heap each one takes: the bank's lines, the list of the
// whole bank, the search keys and the best-match index.
#include "bank/bank_store.h"
#include "commands/load_bank.h"
#include "platform/dialogs.h"
#include "platform/gbk_codec.h"
#include "platform/process.h"
#include "ui/fonts.h"
#include "ui/hit_list_model.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace zhidu;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1e3;
    }
    return 0;
}

double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

class Report {
  public:
    explicit Report(double fileMegabytes) : file_(fileMegabytes) {
        std::printf("%-34s %10s %8s %10s\n", "stage", "RSS MB", "x file", "heap MB");
    }
    void Stage(const char* name) const {
        const double resident = ResidentMegabytes();
        std::printf("%-34s %10.1f %8.2f %10.1f\n", name, resident, resident / file_, HeapMegabytes());
        std::fflush(stdout);
    }

  private:
    double file_;
};

// Answers the import prompt's two questions with Yes (a bank file) and picks `file`.
class ImportDialogs : public Dialogs {
  public:
    explicit ImportDialogs(GbkText file) : file_(std::move(file)) {}
    msgbox::Result ShowMessageBox(const GbkText&, msgbox::Flags, const GbkText&) override {
        return msgbox::Result::Yes;
    }
    bool ShowInputBox(const GbkText&, int&) override { return false; }
    bool ShowOpenDialog(OpenDialogState& dialog) override {
        dialog.fileName = file_;
        return true;
    }
    bool ShowKeyChoice(const GbkText&, std::vector<KeyField>&) override { return false; }
    bool ShowImportPreview(const ImportPreview&) override { return true; }

  private:
    GbkText file_;
};

void MeasureWindow(const QString& file, double fileMegabytes) {
    const Report report(fileMegabytes);
    QTemporaryDir runDirectory;
    BankStore store;
    store.runDirectory = runDirectory.path().toStdString() + "/";
    MainWindow window(store);
    window.show();
    QApplication::processEvents();
    report.Stage("window shown (default bank)");
    ImportDialogs dialogs(QStringToGbk(file));
    Dialogs::Install(&dialogs);
    if (!window.LoadMainBank(BankSource::ChosenFile)) std::fprintf(stderr, "import failed\n");
    QApplication::processEvents();
    report.Stage("imported and listed");
    window.AnswerQuestion(QStringToGbk(QStringLiteral("3. 独坐幽篁里，下一句是什么？")));
    QApplication::processEvents();
    report.Stage("after the first best match");
    window.findChild<QLineEdit*>(QStringLiteral("搜索编辑框"))->setText(QStringLiteral("下一句"));
    window.SearchCommand();
    QApplication::processEvents();
    report.Stage("after a search (keys made)");
    window.findChild<QLineEdit*>(QStringLiteral("搜索编辑框"))->clear();
    window.SearchCommand();
    QApplication::processEvents();
    report.Stage("whole bank listed again");
    Dialogs::Install(nullptr);
}

void MeasureParts(const std::string& text) {
    auto step = [last = HeapMegabytes()](const char* name) mutable {
        const double now = HeapMegabytes();
        std::printf("%-34s %10.1f MB\n", name, now - last);
        last = now;
    };
    Bank bank;
    LoadMainBankText(bank, text, false);
    step("bank lines");
    HitListModel list;
    list.ListBoxAddMany(bank.Lines());
    step("list of the whole bank");
    bank.MakeSearchKeys({});
    step("search keys");
    (void)bank.BestMatchIndex();
    step("best-match index");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure_memory BANK_FILE [parts]\n");
        return 2;
    }
    MergeFreedBlocksAtOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFonts();
    const QString file = QString::fromLocal8Bit(argv[1]);
    const double fileMegabytes = static_cast<double>(QFile(file).size()) / 1e6;
    if (argc > 2 && std::string(argv[2]) == "parts") {
        std::ifstream in(argv[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MeasureParts(text);
    } else {
        MeasureWindow(file, fileMegabytes);
    }
    return 0;
}
