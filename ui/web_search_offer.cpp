// The offer of a web search when a search finds nothing.
#include "platform/dialogs.h"
#include "search/web_search.h"
#include "ui/browser_box.h"
#include "ui/main_window.h"
#include "ui/texts.h"

namespace zhidu {

// The browser box is already in front; on No it stays there, showing its last page. As root, Yes
// is answered with why no page can be shown, and the engine is never started.
void MainWindow::OfferWebSearch() {
    Dialogs& dialogs = Dialogs::Current();
    const int answer = dialogs.ShowMessageBox(GbkText(texts::kAskWebSearch),
                                              msgbox::kSystemModal + msgbox::kStopIcon + msgbox::kYesNo,
                                              GbkText(texts::kNotFoundCaption));
    if (answer != msgbox::kYes) return;
    if (!BrowserBox::CanShowPages()) {
        dialogs.ShowMessageBox(GbkText(texts::kWebSearchRefusedAsRoot), msgbox::kExclamationIcon,
                               GbkText(texts::kWebSearchRefusedCaption));
        return;
    }
    browserBox_->SetAddress(WebSearchAddress(SearchText()));
}

} // namespace zhidu
