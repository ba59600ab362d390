// Enter in the search box: the search over both banks.
#include "search/search.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/hit_list.h"
#include "ui/long_work.h"
#include "ui/search_control.h"
#include "ui/window_controls.h"

namespace zhidu {

SearchControl::SearchControl(WindowControls& controls, QObject* parent)
    : QObject(parent), controls_(controls) {}

// The box shows the standard form of what was typed; an empty text lists the whole main bank and
// offers nothing. Hits are listed in the list's sort order.
void SearchControl::SearchCommand() {
    const GbkText text = ToStandardForm(controls_.SearchText());
    controls_.SetSearchText(text);
    {
        LongWork work(controls_.statusLabel); // over before the offer's message box
        controls_.hitList->Items().ListBoxClear();
        controls_.BringListToFront();
        controls_.SetCaption(texts::kWindowTitle);
        // The whole bank is listed from the bank's own buffer, which the list then shares.
        if (text.empty()) {
            controls_.ListLines(controls_.store.mainBank.Lines(), work.Tracker());
        } else {
            controls_.ListLines(
                PackedTexts::Of(SearchBanks(controls_.store.mainBank, controls_.store.checkBank, text,
                                            controls_.FilterSelected(), work.Tracker().Phase(0.0, 0.5))),
                work.Tracker().Phase(0.5, 1.0));
        }
    }
    controls_.hitList->MarkSearch(text);
    const std::size_t count = static_cast<std::size_t>(controls_.hitList->Items().ListBoxCount());
    if (count == 0 && !text.empty()) {
        controls_.BringBrowserToFront();
        OfferWebSearch();
    }
    controls_.ShowCount(count);
}

void SearchControl::ClearSearchBox() {
    controls_.SetSearchText({});
}

} // namespace zhidu
