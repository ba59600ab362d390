#include "ui/hit_list_model.h"

#include "platform/gbk_codec.h"
#include "text/work_parts.h"

#include <QLocale>

#include <algorithm>
#include <iterator>
#include <future>

namespace zhidu {

namespace {

bool SortsBefore(const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; }

// Lists up to this size sort in a few milliseconds, on the calling thread.
constexpr std::size_t kSortedInPlace = 20000;
// Larger ones are shared among the cores, at most this many: each share keeps a collator of its own.
constexpr std::size_t kMostSortShares = 8;

} // namespace

HitListModel::HitListModel(QObject* parent)
    : QAbstractListModel(parent), collator_(QLocale(QLocale::Chinese, QLocale::China)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int HitListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

// A line may hold a CR or LF of its own (an imported line with a lone lead byte before its line
// end): each shows as a space that never breaks the line, so that every row stays one line high.
// The item's text itself is left as it is.
QVariant HitListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !ValidIndex(index.row())) return {};
    QString shown = GbkToQString(items_[static_cast<std::size_t>(index.row())].text);
    return shown.replace(QLatin1Char('\r'), QChar::Nbsp).replace(QLatin1Char('\n'), QChar::Nbsp);
}

HitListModel::Item HitListModel::MakeItem(GbkText text) const {
    QCollatorSortKey key = collator_.sortKey(GbkToQString(text));
    return {std::move(text), std::move(key)};
}

// Sort keys and sorting are the costly part of a large list: each core makes the items of one
// share of the texts with a collator of its own (a collator is not shared between threads) and
// sorts them; the sorted shares are then merged. Both steps are stable, so equal items keep the
// order they were given in, as one-by-one adds would.
std::vector<HitListModel::Item> HitListModel::MakeSortedItems(const TextList& texts,
                                                              std::atomic<std::size_t>& keyed) const {
    const std::size_t parts = PartsFor(texts.size(), kSortedInPlace, kMostSortShares);
    std::vector<std::vector<Item>> shares(parts);
    const auto before = [](const Item& a, const Item& b) { return a.key.compare(b.key) < 0; };
    auto work = [&](std::size_t part) {
        QCollator collator(collator_.locale());
        collator.setCaseSensitivity(collator_.caseSensitivity());
        const std::size_t begin = texts.size() * part / parts;
        const std::size_t end = texts.size() * (part + 1) / parts;
        std::vector<Item>& share = shares[part];
        share.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            share.emplace_back(texts[i], collator.sortKey(GbkToQString(texts[i])));
            if ((i - begin) % 1024 == 1023) keyed += 1024;
        }
        std::stable_sort(share.begin(), share.end(), before);
    };
    RunInParts(parts, work);
    std::vector<Item> items = std::move(shares[0]);
    for (std::size_t part = 1; part < parts; ++part) {
        std::vector<Item> merged;
        merged.reserve(items.size() + shares[part].size());
        std::merge(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
                   std::make_move_iterator(shares[part].begin()), std::make_move_iterator(shares[part].end()),
                   std::back_inserter(merged), before);
        items = std::move(merged);
    }
    return items;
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

void HitListModel::ListBoxAddMany(const TextList& texts, const Progress& progress) {
    if (!items_.empty()) {
        for (const GbkText& text : texts) ListBoxAdd(text);
        return;
    }
    std::atomic<std::size_t> keyed = 0;
    std::vector<Item> items;
    if (texts.size() < kSortedInPlace) {
        items = MakeSortedItems(texts, keyed);
    } else {
        // The window keeps painting meanwhile; the list stays empty until the sorted items arrive.
        auto sorted = std::async(std::launch::async, [&] { return MakeSortedItems(texts, keyed); });
        while (sorted.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            progress.Waited(keyed, texts.size());
        items = sorted.get();
    }
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void HitListModel::ListBoxShowInOrder(const TextList& texts) {
    beginResetModel();
    items_.clear();
    for (const GbkText& text : texts) items_.push_back(MakeItem(text));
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

void HitListModel::ListBoxClear(const Progress& progress) {
    std::vector<Item> old;
    beginResetModel();
    items_.swap(old);
    endResetModel();
    for (; !old.empty(); progress.Pulse()) old.pop_back();
}

} // namespace zhidu
