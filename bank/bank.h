// A list of bank lines that keeps each line's search keys cached: the text key (the line in
// half-width lower case) and the pinyin key (its pinyin initials in half-width lower case).
// Every change goes through the member functions, so the keys always match the lines. The keys
// are made on the first search and the best-match index on the first best-match query; each then
// follows every change.
#pragma once

#include "bank/built_on_first_use.h"
#include "bank/key_column.h"
#include "bank/match_index.h"
#include "platform/progress.h"
#include "text/gbk_text.h"
#include "text/packed_texts.h"

#include <cstddef>

namespace zhidu {

class Bank {
  public:
    Bank() = default;
    explicit Bank(const TextList& lines) { Assign(lines); }

    std::size_t Size() const { return lines_.Size(); }
    bool Empty() const { return lines_.Empty(); }
    // 0-based; the program's 1-based index i is Line(i - 1). The text stays valid until the next
    // change of the bank.
    std::string_view Line(std::size_t i) const { return lines_.At(i); }
    // The lines packed in one buffer; a list made of them with Subset shares it.
    const PackedTexts& Lines() const { return lines_; }
    // A copy of every line, with progress: a million lines take a good part of a second.
    TextList CopyLines(const Progress& progress = {}) const;
    std::string_view TextKey(std::size_t i) const { return TextKeys().At(i); }
    std::string_view PinyinKey(std::size_t i) const { return PinyinKeys().At(i); }
    // Made on the first call; in step with the lines from then on.
    const KeyColumn& TextKeys() const { return Keys().text; }
    const KeyColumn& PinyinKeys() const { return Keys().pinyin; }
    // Makes the search keys now, when they are not made yet, reporting how far it is.
    void MakeSearchKeys(const Progress& progress) const { Keys(progress); }
    // Whether line i comes back as itself when lines are joined with CR LF and split again
    // (it neither ends in a lone lead byte nor holds a CR LF).
    bool RejoinsAsItself(std::size_t i) const { return rejoinsAsItself_[i] != 0; }
    // Built on the first call; in step with the lines from then on.
    const MatchIndex& BestMatchIndex() const {
        return matchIndex_.Get([this] { return std::make_unique<MatchIndex>(lines_); });
    }

    void Append(std::string_view line);
    // Makes room for `lines` lines in all, and `bytes` more bytes of text, so that appending up to
    // that many moves nothing.
    void Reserve(std::size_t lines, std::size_t bytes = 0);
    // Removes line i (0-based); an index past the end removes nothing.
    void RemoveAt(std::size_t i);
    void Clear();
    void Assign(const TextList& lines, const Progress& progress = {});
    // Copies the lines out, leaving the bank empty.
    TextList TakeLines();

  private:
    const SearchKeys& Keys(const Progress& progress = {}) const {
        return searchKeys_.Get([&] { return BuildSearchKeys(lines_, progress); });
    }

    PackedTexts lines_;
    BuiltOnFirstUse<SearchKeys> searchKeys_;
    std::vector<char> rejoinsAsItself_;
    BuiltOnFirstUse<MatchIndex> matchIndex_;
};

} // namespace zhidu
