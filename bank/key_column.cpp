#include "bank/key_column.h"

#include "text/byte_search.h"
#include "text/entry_format.h"

#include <algorithm>

namespace zhidu {

void KeyColumn::RemoveAt(std::size_t i) {
    if (i >= ends_.size()) return;
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    const std::size_t length = ends_[i] - begin;
    bytes_.erase(begin, length);
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < ends_.size(); ++j)
        ends_[j] -= length;
}

// The byte search finds candidates across the whole buffer; a candidate is
// checked against its own key with FindText, which also rules out matches that begin on a trail
// byte, and the search goes on after that key.
std::vector<std::size_t> KeyColumn::Containing(std::string_view sought) const {
    std::vector<std::size_t> found;
    if (sought.empty()) { // the empty text is in every non-empty key
        for (std::size_t i = 0; i < Size(); ++i) {
            if (!At(i).empty()) found.push_back(i);
        }
        return found;
    }
    std::size_t key = 0;
    for (std::size_t from = 0; from < bytes_.size();) {
        const std::size_t pos = FindBytes(bytes_, sought, from);
        if (pos == std::string_view::npos) break;
        key = static_cast<std::size_t>(
            std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(key), ends_.end(), pos) -
            ends_.begin());
        if (pos + sought.size() > ends_[key]) { // runs into the next key
            from = pos + 1;
            continue;
        }
        if (FindText(At(key), sought) != -1) found.push_back(key);
        from = ends_[key];
    }
    return found;
}

void KeyColumn::AppendMatchKeyOf(std::string_view text) {
    AppendHalfWidthInCase(bytes_, text, LetterCase::Lower);
    ends_.push_back(bytes_.size());
}

GbkText MatchKey(std::string_view text) {
    GbkText key;
    AppendHalfWidthInCase(key, text, LetterCase::Lower);
    return key;
}

void KeyColumn::AppendPinyinKeyOf(std::string_view text) {
    AppendPinyinInitials(bytes_, text, true);
    ends_.push_back(bytes_.size());
}

void SearchKeys::Append(std::string_view line) {
    text.AppendMatchKeyOf(line);
    pinyin.AppendPinyinKeyOf(line);
}

void SearchKeys::RemoveAt(std::size_t i) {
    text.RemoveAt(i);
    pinyin.RemoveAt(i);
}

std::unique_ptr<SearchKeys> BuildSearchKeys(const PackedTexts& lines, const Progress& progress) {
    auto keys = std::make_unique<SearchKeys>();
    // A text key is never longer than its line; grown by doubling, a million keys would leave
    // tens of megabytes unused.
    keys->text.Reserve(lines.Size(), lines.TextBytes());
    keys->pinyin.Reserve(lines.Size(), 0);
    for (std::size_t i = 0; i < lines.Size(); ++i) {
        progress.Step(i, lines.Size());
        keys->Append(lines.At(i));
    }
    keys->text.Fit();
    keys->pinyin.Fit();
    return keys;
}

} // namespace zhidu
