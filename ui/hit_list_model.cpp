#include "ui/hit_list_model.h"

#include "platform/gbk_codec.h"
#include "text/work_parts.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <span>
#include <utility>

namespace zhidu {

namespace {

// Lists up to this size sort in a few milliseconds, on the calling thread, by comparing texts.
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
    return parent.isValid() ? 0 : static_cast<int>(items_.Size());
}

// A line may hold a CR or LF of its own (an imported line with a lone lead byte before its line
// end): each shows as a space that never breaks the line, so that every row stays one line high.
// The item's text itself is left as it is.
QVariant HitListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !ValidIndex(index.row())) return {};
    QString shown = GbkToQString(items_.At(static_cast<std::size_t>(index.row())));
    return shown.replace(QLatin1Char('\r'), QChar::Nbsp).replace(QLatin1Char('\n'), QChar::Nbsp);
}

// Sort keys and sorting are the costly part of a large list: each core makes the sort keys of one
// share of the texts with a collator of its own (a collator is not shared between threads) and
// sorts that share's indexes by them; the sorted shares are then merged, and the keys dropped.
// Both steps are stable, so equal items keep the order they were given in, as one-by-one adds
// would. `done` counts the work (see SortWork).
std::vector<std::uint32_t> HitListModel::SortedOrder(const PackedTexts& texts, std::size_t parts,
                                                     std::atomic<std::size_t>& done) const {
    std::vector<std::vector<QCollatorSortKey>> keys(parts);
    std::vector<const QCollatorSortKey*> keyOf(texts.Size());
    std::vector<std::vector<std::uint32_t>> shares(parts);
    const auto before = [&keyOf](std::uint32_t a, std::uint32_t b) {
        return keyOf[a]->compare(*keyOf[b]) < 0;
    };
    auto work = [&](std::size_t part) {
        QCollator collator(collator_.locale());
        collator.setCaseSensitivity(collator_.caseSensitivity());
        const std::size_t begin = ShareBegin(texts.Size(), parts, part);
        const std::size_t end = ShareBegin(texts.Size(), parts, part + 1);
        keys[part].reserve(end - begin); // never moves, so keyOf stays valid
        std::vector<std::uint32_t>& share = shares[part];
        share.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            keys[part].push_back(collator.sortKey(GbkToQString(texts.At(i))));
            keyOf[i] = &keys[part].back();
            share.push_back(static_cast<std::uint32_t>(i));
            if ((i - begin) % kSortedRun == kSortedRun - 1) done += kKeyWork * kSortedRun;
        }
        done += kKeyWork * ((end - begin) % kSortedRun);
        SortCounting(share, before, done);
    };
    RunInParts(parts, work);
    std::vector<std::uint32_t> order = std::move(shares[0]);
    for (std::size_t part = 1; part < parts; ++part) {
        std::vector<std::uint32_t> merged;
        merged.reserve(order.size() + shares[part].size());
        MergeCounting(std::span<std::uint32_t>(order), std::span<std::uint32_t>(shares[part]), merged, before,
                      done, kFinalMergeWork * parts);
        order = std::move(merged);
    }
    return order;
}

// A short list is sorted faster by comparing its texts than by making their sort keys: a comparison
// stops at the first character that tells two texts apart, a key is made of every character.
std::vector<std::uint32_t> HitListModel::SortedByComparing(const PackedTexts& texts) const {
    std::vector<QString> shown(texts.Size());
    std::vector<std::uint32_t> order(texts.Size());
    for (std::size_t i = 0; i < texts.Size(); ++i) {
        shown[i] = GbkToQString(texts.At(i));
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return collator_.compare(shown[a], shown[b]) < 0;
    });
    return order;
}

bool HitListModel::ValidIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items_.Size();
}

// The first row that sorts after `text`: the collator compares 20 or so rows of a million.
int HitListModel::ListBoxAdd(const GbkText& text) {
    const QString sought = GbkToQString(text);
    std::size_t low = 0;
    std::size_t high = items_.Size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (collator_.compare(sought, GbkToQString(items_.At(middle))) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    const int row = static_cast<int>(low);
    beginInsertRows({}, row, row);
    items_.Insert(low, text);
    endInsertRows();
    return row;
}

void HitListModel::ListBoxAddMany(const TextList& texts, const Progress& progress) {
    ListBoxAddMany(PackedTexts::Of(texts), progress);
}

void HitListModel::ListBoxAddMany(const PackedTexts& texts, const Progress& progress) {
    if (!items_.Empty()) {
        for (std::size_t i = 0; i < texts.Size(); ++i)
            ListBoxAdd(GbkText(texts.At(i)));
        return;
    }
    std::vector<std::uint32_t> order;
    if (texts.Size() < kSortedInPlace) {
        order = SortedByComparing(texts);
    } else {
        // The window keeps painting meanwhile; the list stays empty until the sorted items arrive.
        const std::size_t parts = PartsFor(texts.Size(), kSortedInPlace, kMostSortShares);
        std::atomic<std::size_t> done = 0;
        const std::size_t work = SortWork(texts.Size(), parts);
        order =
            RunAside([&] { return SortedOrder(texts, parts, done); }, [&] { progress.Waited(done, work); });
    }
    beginResetModel();
    items_ = texts.Subset(order);
    endResetModel();
}

void HitListModel::ListBoxShowInOrder(const TextList& texts) {
    beginResetModel();
    items_.Clear();
    for (const GbkText& text : texts)
        items_.Append(text);
    endResetModel();
}

bool HitListModel::ListBoxDelete(int index) {
    if (!ValidIndex(index)) return false;
    beginRemoveRows({}, index, index);
    items_.Erase(static_cast<std::size_t>(index));
    endRemoveRows();
    return true;
}

bool HitListModel::ListBoxSetText(int index, const GbkText& text) {
    if (!ValidIndex(index)) return false;
    if (items_.At(static_cast<std::size_t>(index)) == text) return true;
    items_.Replace(static_cast<std::size_t>(index), text);
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

GbkText HitListModel::ListBoxGetText(int index) const {
    return ValidIndex(index) ? GbkText(items_.At(static_cast<std::size_t>(index))) : GbkText();
}

int HitListModel::ListBoxCount() const {
    return static_cast<int>(items_.Size());
}

void HitListModel::ListBoxClear() {
    beginResetModel();
    items_.Clear();
    endResetModel();
}

} // namespace zhidu
