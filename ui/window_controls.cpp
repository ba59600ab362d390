// Reads and writes of controls that several handlers share.
#include "platform/controls.h"
#include "platform/gbk_codec.h"
#include "platform/process.h"
#include "texts/window_texts.h"
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"

#include <QRadioButton>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zhidu {

GbkText MainWindow::SearchText() const {
    return TextOf(searchBox_);
}

void MainWindow::SetSearchText(std::string_view text) {
    SetText(searchBox_, text);
}

void MainWindow::SetCaption(std::string_view caption) {
    caption_ = caption;
    // The title bar reads "[*]" as the modified mark; doubled, it shows as written.
    setWindowTitle(GbkToQString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

// Freeing a listed item takes about a third of the time of listing one, which the progress shows.
void MainWindow::ListLines(const TextList& lines, const Progress& progress) {
    constexpr double kListingPerFreeing = 3.0;
    HitListModel& items = hitList_->Items();
    const auto freed = static_cast<double>(items.ListBoxCount());
    const double freeing =
        freed == 0 ? 0.0 : freed / (freed + kListingPerFreeing * static_cast<double>(lines.size()));
    items.ListBoxClear(progress.Phase(0.0, freeing));
    items.ListBoxAddMany(lines, progress.Phase(freeing, 1.0));
}

void MainWindow::ShowCount(std::size_t count) {
    SetText(countLabel_, JoinTexts({texts::kCountPrefix, IntToText(static_cast<std::int32_t>(count)),
                                    texts::kCountSuffix}));
}

void MainWindow::ShowBankSize() {
    SetText(countLabel_,
            JoinTexts({texts::kCountPrefix, IntToText(static_cast<std::int32_t>(store_.mainBank.Size())),
                       texts::kItemsSuffix}));
}

void MainWindow::ShowStatus(std::string_view text) {
    SetText(statusLabel_, text);
}

void MainWindow::ShowLeftOutCount(std::size_t leftOut) {
    if (leftOut == 0) return;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(leftOut, INT32_MAX));
    ShowStatus(JoinTexts({texts::kLeftOut, IntToText(count), texts::kOutsideGbkSuffix}));
}

void MainWindow::ShowNumberedStatus(std::string_view text) {
    ShowStatus(JoinTexts({text, IntToText(RandomInRange(100, 999))}));
}

void MainWindow::ShowReadFailure(std::string_view name, const FileError& error) {
    ShowStatus(texts::kReadFailed);
    std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("read", name, error).c_str());
}

bool MainWindow::ReportSave(bool saved, std::string_view name, const FileError& error) {
    if (!saved) {
        ShowNumberedStatus(texts::kSaveFailed);
        std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("write", name, error).c_str());
    } else if (error) {
        std::fprintf(stderr, "zhidu: %s\n", SaveWarningMessage(name, error).c_str());
    }
    return saved;
}

std::optional<GbkText> MainWindow::SelectedItem() const {
    const int selected = hitList_->Selection();
    if (selected < 0) return std::nullopt;
    return hitList_->Items().ListBoxGetText(selected);
}

void MainWindow::BringListToFront() {
    BringToTop(hitList_);
}

void MainWindow::BringBrowserToFront() {
    BringToTop(browserBox_);
}

bool MainWindow::FilterSelected() const {
    return filterOption_->isChecked();
}

} // namespace zhidu
