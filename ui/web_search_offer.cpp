// The offer of a web search when a search finds nothing.
#include "platform/dialogs.h"
#include "search/web_search.h"
#include "texts/window_texts.h"
#include "ui/browser_box.h"
#include "ui/search_control.h"
#include "ui/window_controls.h"

namespace zhidu {

// The browser box is already in front; on No it stays there, showing its last page. As root, Yes
// is answered with why no page can be shown, and the engine is never started.
void SearchControl::OfferWebSearch() {
    Dialogs& dialogs = Dialogs::Current();
    using msgbox::Icon, msgbox::Style;
    const msgbox::Result answer =
        dialogs.ShowMessageBox(GbkText(texts::kAskWebSearch), Style::YesNo | Icon::Stop | Style::SystemModal,
                               GbkText(texts::kNotFoundCaption));
    if (answer != msgbox::Result::Yes) return;
    if (!BrowserBox::CanShowPages()) {
        dialogs.ShowMessageBox(GbkText(texts::kWebSearchRefusedAsRoot), Icon::Exclamation,
                               GbkText(texts::kWebSearchRefusedCaption));
        return;
    }
    if (!controls_.browserBox->SetAddress(WebSearchAddress(controls_.SearchText())))
        controls_.ShowStatus(texts::kBrowserModuleMissing);
}

} // namespace zhidu
