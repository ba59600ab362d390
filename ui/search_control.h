// The search: Enter in the search box searches both banks (search_command.cpp); a search that
// finds nothing offers a web search in the browser box (web_search_offer.cpp).
#pragma once

#include <QObject>

namespace zhidu {

class WindowControls;

class SearchControl : public QObject {
    Q_OBJECT

  public:
    SearchControl(WindowControls& controls, QObject* parent);

    void SearchCommand();
    void OfferWebSearch();
    void ClearSearchBox();

  private:
    WindowControls& controls_;
};

} // namespace zhidu
