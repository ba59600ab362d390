// Enter in the search box: the search over both banks.
#include "search/search.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/main_window.h"

namespace zhidu {

// The box shows the standard form of what was typed; an empty text lists the whole main bank and
// offers nothing. Hits are listed in the list's sort order.
void MainWindow::SearchCommand() {
    const GbkText text = ToStandardForm(SearchText());
    SetSearchText(text);
    {
        LongWork work(statusLabel_); // over before the offer's message box
        hitList_->Items().ListBoxClear(work.Tracker().Phase(0.0, 0.2));
        BringListToFront();
        SetCaption(texts::kWindowTitle);
        ListLines(SearchBanks(store_.mainBank, store_.checkBank, text, FilterSelected(),
                              work.Tracker().Phase(0.2, 0.5)),
                  work.Tracker().Phase(0.5, 1.0));
    }
    hitList_->MarkSearch(text);
    const std::size_t count = static_cast<std::size_t>(hitList_->Items().ListBoxCount());
    if (count == 0 && !text.empty()) {
        BringBrowserToFront();
        OfferWebSearch();
    }
    ShowCount(count);
}

} // namespace zhidu
