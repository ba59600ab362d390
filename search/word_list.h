// A list of words (GBK, given as one text with the words separated by |), each with a tag, found
// in a text by their first character.
#pragma once

#include "text/gbk_text.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zhidu {

class WordList {
  public:
    struct Found {
        std::size_t length = 0; // 0: no word
        std::uint32_t tag = 0;
    };

    WordList() = default;
    explicit WordList(std::string_view words, std::uint32_t tag = 0) { Add(words, tag); }
    void Add(std::string_view words, std::uint32_t tag = 0);

    // The longest word that starts at byte `at` of `text` (a character boundary).
    Found LongestAt(std::string_view text, std::size_t at) const;
    // The longest word that ends at byte `end` of `text` and starts on a character boundary.
    Found LongestBefore(std::string_view text, std::size_t end) const;
    // Whether `text` is one or more words of the list one after another.
    bool Covers(std::string_view text) const;

  private:
    std::unordered_map<std::string_view, std::vector<std::pair<std::string_view, std::uint32_t>>> byFirst_;
    std::vector<std::pair<std::string_view, std::uint32_t>> all_;
};

// The width in bytes of the character at `at`: 2 for a lead byte with a byte after it, else 1.
inline std::size_t CharacterWidth(std::string_view text, std::size_t at) {
    return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

} // namespace zhidu
