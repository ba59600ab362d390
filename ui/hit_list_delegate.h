// Draws the hit list's rows: the style's own row, one pixel taller, with the characters that
// matched the search marked (bold on a soft highlight; bold and underlined in the selected row).
// A row cut off at the list's right edge has the whole line as its tooltip; a candidate of an
// answer has its similarity there, and the chosen candidate is drawn in bold.
#pragma once

#include <QStyledItemDelegate>

namespace zhidu {

class HitList;

class HitListDelegate : public QStyledItemDelegate {
  public:
    explicit HitListDelegate(HitList* list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A row too long for the list shows the whole line in its tooltip, a candidate its similarity.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The background of marked characters in rows that are not selected.
    static QColor MarkColor();

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    HitList* list_;
};

} // namespace zhidu
