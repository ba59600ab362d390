// The offer of a web search when a search finds nothing.
#include "platform/dialogs.h"
#include "search/web_search.h"
#include "ui/browser_box.h"
#include "ui/main_window.h"
#include "ui/texts.h"

namespace zhidu {

// The browser box is already in front; on No it stays there, showing its last page.
void MainWindow::OfferWebSearch() {
    const int answer = Dialogs::Current().ShowMessageBox(
        GbkText(texts::kAskWebSearch), msgbox::kSystemModal + msgbox::kStopIcon + msgbox::kYesNo,
        GbkText(texts::kNotFoundCaption));
    if (answer == msgbox::kYes) browserBox_->SetAddress(WebSearchAddress(SearchText()));
}

} // namespace zhidu
