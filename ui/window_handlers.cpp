// The window's own handlers: the popup menu, the help box, the switch
// of the editing controls and the memory trim.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/control_widgets.h"
#include "ui/main_window.h"

#include <QPushButton>

namespace zhidu {

namespace {

constexpr std::string_view kParagraphEnd = "\r\n\r\n";

} // namespace

// The menu's commands act on the item selected before the right press, which leaves the
// selection alone, and on the search text in its standard form.
void MainWindow::OpenListMenu() {
    controls_.SetSearchText(ToStandardForm(controls_.SearchText()));
    PopupMenu(this, controls_.listMenu);
}

void MainWindow::ShowUsageHelp() {
    const GbkText text = JoinTexts({texts::kHelpUsage, UserGuideAddress(), kParagraphEnd, texts::kHelpImport,
                                    kParagraphEnd, texts::kHelpTab, kParagraphEnd, texts::kHelpExample,
                                    kParagraphEnd, texts::kHelpTry, kParagraphEnd, controls_.SaveNotes()});
    Dialogs::Current().ShowMessageBox(text, msgbox::Style::SystemModal | msgbox::Icon::Information,
                                      JoinTexts({texts::kHelpCaption, UserGuidePath()}));
}

// The letter-list button alone decides, so the six controls always end in one common state.
void MainWindow::ToggleAdvancedControls() {
    const bool enable = !controls_.letterListButton->isEnabled();
    for (QWidget* control :
         {static_cast<QWidget*>(controls_.duplicatesButton),
          static_cast<QWidget*>(controls_.letterListButton), static_cast<QWidget*>(controls_.checkButton),
          static_cast<QWidget*>(controls_.enterButton), static_cast<QWidget*>(controls_.questionBox),
          static_cast<QWidget*>(controls_.answerBox)})
        control->setEnabled(enable);
}

void MainWindow::TrimMemoryTick() {
    TrimWorkingSet(50000, 100000);
}

} // namespace zhidu
