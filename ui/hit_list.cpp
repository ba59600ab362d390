#include "ui/hit_list.h"

#include "platform/gbk_codec.h"
#include "search/hit_marks.h"
#include "texts/window_texts.h"
#include "ui/hit_list_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace zhidu {

HitList::HitList(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    setItemDelegate(new HitListDelegate(this));
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        markedSearch_.clear();
        ranked_.clear();
        chosen_.reset();
    });
    // Every row has the same height, so the view never measures rows it does not show.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit itemDoubleClicked();
    });
}

void HitList::MarkSearch(GbkText searchText) {
    markedSearch_ = std::move(searchText);
    viewport()->update();
}

std::vector<std::pair<int, int>> HitList::MarkedCharacters(int row) const {
    if (markedSearch_.empty()) return {};
    const GbkText item = model_.ListBoxGetText(row);
    std::vector<std::pair<int, int>> marked;
    // Marks start and end on character boundaries, where a prefix decodes to a prefix.
    for (const MarkedRange& range : MatchedRanges(item, markedSearch_)) {
        const auto start =
            static_cast<int>(GbkToQString(std::string_view(item).substr(0, range.begin)).size());
        const auto end = static_cast<int>(GbkToQString(std::string_view(item).substr(0, range.end)).size());
        marked.emplace_back(start, end - start);
    }
    return marked;
}

void HitList::ShowRanked(const std::vector<BestMatch>& ranked, int chosen) {
    TextList lines;
    for (const BestMatch& match : ranked)
        lines.push_back(match.line);
    model_.ListBoxShowInOrder(lines);
    ranked_ = ranked;
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < ranked.size()) chosen_ = ranked[chosen].line;
}

// By the row's text, so that a deleted or modified row takes no other row's score.
std::optional<double> HitList::ScoreOf(int row) const {
    const GbkText item = model_.ListBoxGetText(row);
    for (const BestMatch& match : ranked_)
        if (match.line == item) return match.score;
    return std::nullopt;
}

bool HitList::IsChosen(int row) const {
    return chosen_ && model_.ListBoxGetText(row) == *chosen_;
}

int HitList::Selection() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void HitList::SetSelection(int index) {
    if (index < 0 || index >= model_.ListBoxCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex item = model_.index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
}

void HitList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightPressed();
        return;
    }
    // A press below the last item keeps the selection as it is.
    const bool onItem = indexAt(event->position().toPoint()).isValid();
    if (event->button() == Qt::LeftButton && !onItem) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && Selection() >= 0) emit itemSelected();
}

// Only the left button's double-click deletes; for the other buttons the second click is one more
// press (a right one opens the popup menu again).
void HitList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QListView::mouseDoubleClickEvent(event);
    } else {
        mousePressEvent(event);
    }
}

void HitList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit copyPressed();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit escapePressed();
        return;
    }
    const int before = Selection();
    QListView::keyPressEvent(event);
    const int after = Selection();
    if (after >= 0 && after != before) emit itemSelected();
}

// The small addend keeps a score such as 0.29, which is 28.999… times 100 in binary, at 29.
GbkText SimilarityText(double score) {
    const auto percent = static_cast<std::int32_t>(std::floor(score * 100.0 + 1e-9));
    return JoinTexts({texts::kSimilarityPrefix, IntToText(percent), "%"});
}

} // namespace zhidu
