// The hit list control: a sorted, single-selection list view over a HitListModel. It reports
// the user's selection, double-clicks and right presses; a right press never changes the
// selection, so the popup menu's commands act on the item chosen before it. Ctrl+C and Esc are
// reported instead of handled (the view's own Ctrl+C would copy the whole line).
#pragma once

#include "ui/hit_list_model.h"

#include <QListView>

namespace zhidu {

class HitList : public QListView {
    Q_OBJECT

public:
    explicit HitList(QWidget* parent = nullptr);

    HitListModel& Items() { return model_; }
    const HitListModel& Items() const { return model_; }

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
    void keyPressEvent(QKeyEvent* event) override;

private:
    HitListModel model_;
};

} // namespace zhidu
