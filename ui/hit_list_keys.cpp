// The hit list from the keyboard: Down or Page Down in the search box enters it on its first row,
// Esc goes back to the box, Ctrl+C copies the selected line's answer.
#include "platform/gbk_codec.h"
#include "text/entry_format.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zhidu {

// An empty list keeps the focus in the box.
void MainWindow::EnterHitList() {
    if (hitList_->Items().ListBoxCount() == 0) return;
    hitList_->setFocus(Qt::OtherFocusReason);
    SelectRow(0);
}

// The box holds the selected line by then: selected, it gives way to what is typed next.
void MainWindow::LeaveHitList() {
    searchBox_->setFocus(Qt::OtherFocusReason);
    searchBox_->selectAll();
}

// Without a selection the clipboard keeps what it holds.
void MainWindow::CopySelectedAnswer() {
    const std::optional<GbkText> item = SelectedItem();
    if (!item) return;
    QGuiApplication::clipboard()->setText(GbkToQString(ExtractAnswer(*item)));
}

} // namespace zhidu
