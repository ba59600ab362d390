// The hit list control: a sorted, single-selection list view over a HitListModel. It reports
// the user's selection, double-clicks and right presses; a right press never changes the
// selection, so the popup menu's commands act on the item chosen before it. Ctrl+C and Esc are
// reported instead of handled (the view's own Ctrl+C would copy the whole line). After a search
// the rows are drawn with the matched characters marked, until the list is filled anew. After an
// answer the candidates are listed best first, each with its similarity, the chosen one in bold.
#pragma once

#include "search/best_match.h"
#include "ui/hit_list_model.h"

#include <QListView>

#include <optional>
#include <utility>
#include <vector>

namespace zhidu {

class HitList : public QListView {
    Q_OBJECT

  public:
    explicit HitList(QWidget* parent = nullptr);

    HitListModel& Items() { return model_; }
    const HitListModel& Items() const { return model_; }

    // Marks what `searchText` (in standard form) matches in every row, until the next reset.
    void MarkSearch(GbkText searchText);
    // The marked characters of row `row`: (position, length) pairs in the row's displayed text.
    std::vector<std::pair<int, int>> MarkedCharacters(int row) const;

    // Lists `ranked` in its own order, best first, with nothing selected; `chosen` (-1: none) is
    // the row drawn in bold. Both last until the list is filled anew.
    void ShowRanked(const std::vector<BestMatch>& ranked, int chosen);
    // The similarity of a row that ShowRanked listed and that still holds its line.
    std::optional<double> ScoreOf(int row) const;
    bool IsChosen(int row) const;

    // 0-based index of the selected item, -1 when none is selected.
    int Selection() const;
    void SetSelection(int index);

  signals:
    // The user selected an item with the mouse or the keyboard.
    void itemSelected();
    void itemDoubleClicked();
    void rightPressed();
    // Ctrl+C and Esc, which the list leaves to the window.
    void copyPressed();
    void escapePressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    HitListModel model_;
    GbkText markedSearch_;
    std::vector<BestMatch> ranked_;
    std::optional<GbkText> chosen_;
};

// "相似度" and the score as a whole percentage, rounded down: 0.999 is not shown as 100%.
GbkText SimilarityText(double score);

} // namespace zhidu
