#include "ui/hit_list_model.h"

#include "platform/gbk_codec.h"
#include "text/work_parts.h"

#include <QLocale>

#include <algorithm>
#include <span>
#include <utility>

namespace zhidu {

namespace {

bool SortsBefore(const QCollatorSortKey& a, const QCollatorSortKey& b) {
    return a.compare(b) < 0;
}

// Lists up to this size sort in a few milliseconds, on the calling thread.
constexpr std::size_t kSortedInPlace = 20000;
// Larger ones are shared among the cores, at most this many: each share keeps a collator of its own.
constexpr std::size_t kMostSortShares = 8;
// Items sorted at once before runs are merged; the counts of work done grow in steps of this many.
constexpr std::size_t kSortedRun = 4096;
// Making an item's sort key costs about as much as moving it 10 times in a merge pass, and a move
// in the final merge of the shares, which runs alone, about two (measured on a million lines); the
// progress counts them so, and each share of the bar then takes about as long.
constexpr std::size_t kKeyWork = 10;
constexpr std::size_t kFinalMergeWork = 2;

std::size_t ShareBegin(std::size_t size, std::size_t parts, std::size_t part) {
    return size * part / parts;
}

std::size_t MergePasses(std::size_t size) {
    std::size_t passes = 0;
    for (std::size_t width = kSortedRun; width < size; width *= 2)
        ++passes;
    return passes;
}

// The work of the sort, for its progress: each item is keyed (kKeyWork), sorted within its run, and
// moved once by every merge pass of its share, all shares at once; then moved by every merge of
// the shares that takes it in. Those merges run one after another on one thread, so their moves
// also count `parts` times.
std::size_t SortWork(std::size_t size, std::size_t parts) {
    std::size_t work = 0;
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t share = ShareBegin(size, parts, part + 1) - ShareBegin(size, parts, part);
        work += share * (kKeyWork + 1 + MergePasses(share));
        if (part > 0) work += kFinalMergeWork * parts * ShareBegin(size, parts, part + 1);
    }
    return work;
}

// A stable merge of `a` and `b` (a first on ties) onto `out` that adds the items it moves, times
// `weight`, to `done` as it goes, so that a long merge shows progress.
template <class Item, class Less>
void MergeCounting(std::span<Item> a, std::span<Item> b, std::vector<Item>& out, Less less,
                   std::atomic<std::size_t>& done, std::size_t weight = 1) {
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t counted = 0;
    while (i < a.size() && j < b.size()) {
        out.push_back(less(b[j], a[i]) ? std::move(b[j++]) : std::move(a[i++]));
        if (++counted == kSortedRun) done += weight * std::exchange(counted, 0);
    }
    for (; i < a.size(); ++i, ++counted)
        out.push_back(std::move(a[i]));
    for (; j < b.size(); ++j, ++counted)
        out.push_back(std::move(b[j]));
    done += weight * counted;
}

// A stable sort that counts its work in `done`: runs of kSortedRun items sorted where they are,
// then merged pairwise, pass after pass.
template <class Item, class Less>
void SortCounting(std::vector<Item>& items, Less less, std::atomic<std::size_t>& done) {
    for (std::size_t run = 0; run < items.size(); run += kSortedRun) {
        const std::size_t end = std::min(run + kSortedRun, items.size());
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(run),
                         items.begin() + static_cast<std::ptrdiff_t>(end), less);
        done += end - run;
    }
    std::vector<Item> merged;
    for (std::size_t width = kSortedRun; width < items.size(); width *= 2) {
        merged.clear();
        merged.reserve(items.size());
        const std::span<Item> all(items);
        for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
            const std::size_t middle = std::min(lo + width, items.size());
            const std::size_t end = std::min(lo + 2 * width, items.size());
            MergeCounting(all.subspan(lo, middle - lo), all.subspan(middle, end - middle), merged, less,
                          done);
        }
        items.swap(merged);
    }
}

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
// order they were given in, as one-by-one adds would. `done` counts the work (see SortWork).
std::vector<HitListModel::Item> HitListModel::MakeSortedItems(const TextList& texts, std::size_t parts,
                                                              std::atomic<std::size_t>& done) const {
    std::vector<std::vector<Item>> shares(parts);
    const auto before = [](const Item& a, const Item& b) { return a.key.compare(b.key) < 0; };
    auto work = [&](std::size_t part) {
        QCollator collator(collator_.locale());
        collator.setCaseSensitivity(collator_.caseSensitivity());
        const std::size_t begin = ShareBegin(texts.size(), parts, part);
        const std::size_t end = ShareBegin(texts.size(), parts, part + 1);
        std::vector<Item>& share = shares[part];
        share.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            share.emplace_back(texts[i], collator.sortKey(GbkToQString(texts[i])));
            if ((i - begin) % kSortedRun == kSortedRun - 1) done += kKeyWork * kSortedRun;
        }
        done += kKeyWork * ((end - begin) % kSortedRun);
        SortCounting(share, before, done);
    };
    RunInParts(parts, work);
    std::vector<Item> items = std::move(shares[0]);
    for (std::size_t part = 1; part < parts; ++part) {
        std::vector<Item> merged;
        merged.reserve(items.size() + shares[part].size());
        MergeCounting(std::span<Item>(items), std::span<Item>(shares[part]), merged, before, done,
                      kFinalMergeWork * parts);
        items = std::move(merged);
    }
    return items;
}

bool HitListModel::ValidIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items_.size();
}

int HitListModel::ListBoxAdd(const GbkText& text) {
    Item item = MakeItem(text);
    const auto place = std::upper_bound(
        items_.begin(), items_.end(), item.key,
        [](const QCollatorSortKey& key, const Item& other) { return SortsBefore(key, other.key); });
    const int row = static_cast<int>(place - items_.begin());
    beginInsertRows({}, row, row);
    items_.insert(place, std::move(item));
    endInsertRows();
    return row;
}

void HitListModel::ListBoxAddMany(const TextList& texts, const Progress& progress) {
    if (!items_.empty()) {
        for (const GbkText& text : texts)
            ListBoxAdd(text);
        return;
    }
    const std::size_t parts = PartsFor(texts.size(), kSortedInPlace, kMostSortShares);
    std::atomic<std::size_t> done = 0;
    std::vector<Item> items;
    if (texts.size() < kSortedInPlace) {
        items = MakeSortedItems(texts, parts, done);
    } else {
        // The window keeps painting meanwhile; the list stays empty until the sorted items arrive.
        const std::size_t work = SortWork(texts.size(), parts);
        items = RunAside([&] { return MakeSortedItems(texts, parts, done); },
                         [&] { progress.Waited(done, work); });
    }
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void HitListModel::ListBoxShowInOrder(const TextList& texts) {
    beginResetModel();
    items_.clear();
    for (const GbkText& text : texts)
        items_.push_back(MakeItem(text));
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

int HitListModel::ListBoxCount() const {
    return static_cast<int>(items_.size());
}

void HitListModel::ListBoxClear(const Progress& progress) {
    std::vector<Item> old;
    beginResetModel();
    items_.swap(old);
    endResetModel();
    const std::size_t count = old.size();
    while (!old.empty()) {
        old.pop_back();
        progress.Step(count - old.size(), count);
    }
}

} // namespace zhidu
