/*
 * Draws a HitList's rows from what the list reports for each row: its marked character ranges,
 * whether it is the chosen candidate, and its score. initStyleOption adds the chosen row's bold,
 * so the bold reaches both the base delegate's painting and the layout drawn here. Rows without
 * marks are left to the base delegate.
 */
#include "ui/hit_list_delegate.h"

#include "platform/gbk_codec.h"
#include "ui/hit_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace zhidu {

HitListDelegate::HitListDelegate(HitList* list) : QStyledItemDelegate(list), list_(list) {}

QColor HitListDelegate::MarkColor() {
    return {255, 226, 122};
}

// One pixel above the style's height; the list's uniform item sizes let this one height stand for
// every row.
QSize HitListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 1);
}

void HitListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (list_->IsChosen(index.row())) option->font.setBold(true);
}

// The style draws the row without its text (background, selection, focus); the text follows as one
// laid-out line whose marked characters carry their own format. Only the rows on screen are
// drawn, so a list of any length costs the same.
void HitListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const std::vector<std::pair<int, int>> marked = list_->MarkedCharacters(index.row());
    if (marked.empty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    const QWidget* widget = row.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &row, widget);
    const QString text = row.text;
    row.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);

    const bool selected = row.state.testFlag(QStyle::State_Selected);
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [start, length] : marked) {
        QTextLayout::FormatRange range{start, length, {}};
        range.format.setFontWeight(QFont::Bold);
        // In the selected row the style's highlight stays behind the text, and the marks stand out
        // by an underline.
        if (selected) {
            range.format.setFontUnderline(true);
        } else {
            range.format.setBackground(MarkColor());
        }
        formats.append(range);
    }
    // Laid out for the painter's device, so its metrics match what is painted.
    QTextLayout layout(text, row.font, painter->device());
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // With NoWrap and a width no row reaches, the whole text stays on this one line; the clip
    // rectangle cuts it at the row's edge.
    line.setLineWidth(1e6);
    layout.endLayout();

    const QPalette::ColorGroup group =
        row.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // The same inset that helpEvent allows on each side: the focus frame margin plus one pixel.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    painter->save();
    painter->setPen(row.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(textRect);
    layout.draw(painter,
                QPointF(textRect.left() + margin, textRect.top() + (textRect.height() - line.height()) / 2));
    painter->restore();
}

bool HitListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Other help events, and points that fall on no row, go to the base delegate.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    QStyle* style = view->style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view);
    // Measured in bold, as the marked characters of a row are drawn, with the text's margins.
    QFont bold = row.font;
    bold.setBold(true);
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Twice the inset, one per side: with a focus frame margin of 2 the bold text may take 194 of
    // a 200-pixel rectangle.
    const bool fits = QFontMetrics(bold).horizontalAdvance(row.text) + margins <= textRect.width();
    const std::optional<double> score = list_->ScoreOf(index.row());
    QStringList tip;
    if (!fits) tip << row.text;
    if (score) tip << GbkToQString(SimilarityText(*score));
    // With nothing to show, a tip still up from another row is hidden.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    // Passing option.rect keeps the tip up only while the pointer stays on this row.
    QToolTip::showText(event->globalPos(), tip.join(QLatin1Char('\n')), view, option.rect);
    return true;
}

} // namespace zhidu
