// The hit list from the keyboard: Down or Page Down in the search box enters it on its first row,
// Esc goes back to the box, Ctrl+C copies the selected line's answer.
#include "platform/gbk_codec.h"
#include "text/entry_format.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/list_commands.h"
#include "ui/window_controls.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zhidu {

// An empty list keeps the focus in the box.
void ListCommands::EnterHitList() {
    if (controls_.hitList->Items().ListBoxCount() == 0) return;
    controls_.hitList->setFocus(Qt::OtherFocusReason);
    SelectRow(0);
}

// The box holds the selected line by then: selected, it gives way to what is typed next.
void ListCommands::LeaveHitList() {
    controls_.searchBox->setFocus(Qt::OtherFocusReason);
    controls_.searchBox->selectAll();
}

// Without a selection the clipboard keeps what it holds.
void ListCommands::CopySelectedAnswer() {
    const std::optional<GbkText> item = controls_.SelectedItem();
    if (!item) return;
    QGuiApplication::clipboard()->setText(GbkToQString(ExtractAnswer(*item)));
}

} // namespace zhidu
