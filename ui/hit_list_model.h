// The items of the hit list: GBK texts kept in ascending collation order, compared the way a
// Chinese reader sorts (punctuation, digits, Chinese by pinyin, then Latin letters), ignoring case
// and width. The texts are packed in one buffer and keep no sort key: a whole list is sorted once
// (a large one with keys made for the sort), and an insertion is a binary search that compares
// with the collator.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"
#include "text/packed_texts.h"

#include <QAbstractListModel>
#include <QCollator>

#include <atomic>
#include <cstdint>
#include <vector>

namespace zhidu {

class HitListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit HitListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Inserts `text` at its sorted place, after any items that sort equal to it, and returns
    // that 0-based index.
    int ListBoxAdd(const GbkText& text);
    // Adds every text as ListBoxAdd would, one after another, but sorts once. A large list is
    // sorted on worker threads while this thread reports to `progress`.
    // Listing a packed list shares its buffer instead of copying its bytes.
    void ListBoxAddMany(const PackedTexts& texts, const Progress& progress = {});
    void ListBoxAddMany(const TextList& texts, const Progress& progress = {});
    // Replaces every item by `texts` in the order given (best matches first, not sorted); a later
    // ListBoxAdd still inserts by its binary search.
    void ListBoxShowInOrder(const TextList& texts);
    bool ListBoxDelete(int index);
    // Replaces the text of item `index` in place, even when the new text would sort elsewhere.
    bool ListBoxSetText(int index, const GbkText& text);
    // The empty text for an index outside the list.
    GbkText ListBoxGetText(int index) const;
    int ListBoxCount() const;
    void ListBoxClear();

  private:
    std::vector<std::uint32_t> SortedOrder(const PackedTexts& texts, std::size_t parts,
                                           std::atomic<std::size_t>& done) const;
    std::vector<std::uint32_t> SortedByComparing(const PackedTexts& texts) const;
    bool ValidIndex(int index) const;

    QCollator collator_;
    PackedTexts items_;
};

} // namespace zhidu
