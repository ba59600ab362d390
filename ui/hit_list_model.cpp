#include "ui/hit_list_model.h"

#include "platform/gbk_codec.h"

#include <QLocale>

#include <algorithm>

namespace zhidu {

namespace {

bool SortsBefore(const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; }

} // namespace

HitListModel::HitListModel(QObject* parent)
    : QAbstractListModel(parent), collator_(QLocale(QLocale::Chinese, QLocale::China)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int HitListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant HitListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !ValidIndex(index.row())) return {};
    return GbkToQString(items_[static_cast<std::size_t>(index.row())].text);
}

HitListModel::Item HitListModel::MakeItem(GbkText text) const {
    QCollatorSortKey key = collator_.sortKey(GbkToQString(text));
    return {std::move(text), std::move(key)};
}

bool HitListModel::ValidIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items_.size();
}

int HitListModel::ListBoxAdd(const GbkText& text) {
    Item item = MakeItem(text);
    const auto place = std::upper_bound(items_.begin(), items_.end(), item.key,
                                        [](const QCollatorSortKey& key, const Item& other) {
                                            return SortsBefore(key, other.key);
                                        });
    const int row = static_cast<int>(place - items_.begin());
    beginInsertRows({}, row, row);
    items_.insert(place, std::move(item));
    endInsertRows();
    return row;
}

void HitListModel::ListBoxAddMany(const TextList& texts) {
    if (!items_.empty()) {
        for (const GbkText& text : texts) ListBoxAdd(text);
        return;
    }
    beginResetModel();
    items_.reserve(texts.size());
    for (const GbkText& text : texts) items_.push_back(MakeItem(text));
    // Stable, so equal items keep the order they were given in, as one-by-one adds would.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return SortsBefore(a.key, b.key); });
    endResetModel();
}

bool HitListModel::ListBoxDelete(int index) {
    if (!ValidIndex(index)) return false;
    beginRemoveRows({}, index, index);
    items_.erase(items_.begin() + index);
    endRemoveRows();
    return true;
}

bool HitListModel::ListBoxSetText(int index, const GbkText& text) {
    if (!ValidIndex(index)) return false;
    Item& item = items_[static_cast<std::size_t>(index)];
    if (item.text == text) return true;
    item = MakeItem(text);
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

GbkText HitListModel::ListBoxGetText(int index) const {
    return ValidIndex(index) ? items_[static_cast<std::size_t>(index)].text : GbkText();
}

int HitListModel::ListBoxCount() const { return static_cast<int>(items_.size()); }

void HitListModel::ListBoxClear() {
    beginResetModel();
    items_.clear();
    items_.shrink_to_fit();
    endResetModel();
}

} // namespace zhidu
