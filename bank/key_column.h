// A column of texts stored back to back in one buffer, so that a search over all of them is one
// pass over contiguous bytes; and a bank's search keys, made of two such columns.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"
#include "text/packed_texts.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zhidu {

class KeyColumn {
  public:
    std::size_t Size() const { return ends_.size(); }
    std::string_view At(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }

    void Append(std::string_view key) {
        bytes_.append(key);
        ends_.push_back(bytes_.size());
    }
    // Appends the key that `write` appends to the column's bytes.
    template <class Write> void AppendWritten(Write write) {
        write(bytes_);
        ends_.push_back(bytes_.size());
    }
    void RemoveAt(std::size_t i);
    void Reserve(std::size_t keys, std::size_t bytes) {
        ends_.reserve(keys);
        bytes_.reserve(bytes);
    }
    // Gives back the room that growing left unused.
    void Fit() {
        ends_.shrink_to_fit();
        bytes_.shrink_to_fit();
    }
    void Clear() {
        bytes_.clear();
        ends_.clear();
    }

    // The indexes, in order, of the keys that contain `sought` (FindText(key, sought) != -1).
    std::vector<std::size_t> Containing(std::string_view sought) const;

  private:
    std::string bytes_;
    std::vector<std::size_t> ends_; // ends_[i] is one past the last byte of key i
};

// The search keys of a bank's lines: the text key (the line in half-width lower case) and the
// pinyin key (its pinyin initials in half-width lower case), line by line.
struct SearchKeys {
    KeyColumn text;
    KeyColumn pinyin;

    void Append(std::string_view line);
    void RemoveAt(std::size_t i);
};

// The search keys of every line, reporting how far it is.
std::unique_ptr<SearchKeys> BuildSearchKeys(const PackedTexts& lines, const Progress& progress = {});

// The match key the search compares: half-width, then ASCII lower case.
GbkText MatchKey(std::string_view text);

} // namespace zhidu
