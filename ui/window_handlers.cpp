// The window's own handlers: emptying the search box, the popup menu, the help box, the switch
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

void MainWindow::ClearSearchBox() {
    SetSearchText({});
}

// The menu's commands act on the item selected before the right press, which leaves the
// selection alone, and on the search text in its standard form.
void MainWindow::OpenListMenu() {
    SetSearchText(ToStandardForm(SearchText()));
    PopupMenu(this, listMenu_);
}

void MainWindow::ShowUsageHelp() {
    const GbkText text = JoinTexts({texts::kHelpUsage, UserGuideAddress(), kParagraphEnd, texts::kHelpImport,
                                    kParagraphEnd, texts::kHelpTab, kParagraphEnd, texts::kHelpExample,
                                    kParagraphEnd, texts::kHelpTry, kParagraphEnd});
    Dialogs::Current().ShowMessageBox(text, msgbox::Style::SystemModal | msgbox::Icon::Information,
                                      JoinTexts({texts::kHelpCaption, UserGuidePath()}));
}

// The letter-list button alone decides, so the six controls always end in one common state.
void MainWindow::ToggleAdvancedControls() {
    const bool enable = !letterListButton_->isEnabled();
    for (QWidget* control :
         {static_cast<QWidget*>(duplicatesButton_), static_cast<QWidget*>(letterListButton_),
          static_cast<QWidget*>(checkButton_), static_cast<QWidget*>(enterButton_),
          static_cast<QWidget*>(questionBox_), static_cast<QWidget*>(answerBox_)})
        control->setEnabled(enable);
}

void MainWindow::TrimMemoryTick() {
    TrimWorkingSet(50000, 100000);
}

} // namespace zhidu
