/*
 * Splits a |-separated text into tagged words and keeps each word twice: in a map keyed by its
 * first character (one or two GBK bytes) for lookups starting at a position, and in a flat list
 * for lookups ending at one. LongestAt and Covers use the map; LongestBefore scans the list. Words
 * are views into the given text, so that text must outlive the list.
 */
#include "search/word_list.h"

#include <algorithm>

namespace zhidu {

void WordList::Add(std::string_view words, std::uint32_t tag) {
    // begin may equal words.size() so a last word with no trailing | is still read; empty pieces
    // from ||, or from a leading or trailing |, are skipped.
    for (std::size_t begin = 0; begin <= words.size();) {
        const std::size_t end = std::min(words.find('|', begin), words.size());
        if (end > begin) {
            const std::string_view word = words.substr(begin, end - begin);
            byFirst_[word.substr(0, CharacterWidth(word, 0))].emplace_back(word, tag);
            all_.emplace_back(word, tag);
        }
        begin = end + 1;
    }
}

WordList::Found WordList::LongestAt(std::string_view text, std::size_t at) const {
    Found longest;
    if (at >= text.size()) return longest;
    const auto found = byFirst_.find(text.substr(at, CharacterWidth(text, at)));
    if (found == byFirst_.end()) return longest;
    // Only a strictly longer word replaces the current one, so among equal lengths the first added
    // wins.
    for (const auto& [word, tag] : found->second) {
        if (word.size() > longest.length && text.substr(at).starts_with(word)) longest = {word.size(), tag};
    }
    return longest;
}

WordList::Found WordList::LongestBefore(std::string_view text, std::size_t end) const {
    Found longest;
    for (const auto& [word, tag] : all_) {
        // word.size() <= end keeps end - word.size() from wrapping below zero; the boundary check
        // rejects a match that starts on a trail byte.
        if (word.size() > longest.length && word.size() <= end && text.substr(0, end).ends_with(word) &&
            StartsCharacter(text, end - word.size())) {
            longest = {word.size(), tag};
        }
    }
    return longest;
}

bool WordList::Covers(std::string_view text) const {
    // Any split into words will do: reachable[i] says the first i bytes are words.
    std::vector<char> reachable(text.size() + 1, 0);
    reachable[0] = 1;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only positions some word chain ends at are extended: with words "ab" and "c", text "abc"
        // marks 0, 2 and then 3.
        if (!reachable[at]) continue;
        const auto found = byFirst_.find(text.substr(at, CharacterWidth(text, at)));
        if (found == byFirst_.end()) continue;
        for (const auto& [word, tag] : found->second) {
            if (text.substr(at).starts_with(word)) reachable[at + word.size()] = 1;
        }
    }
    // Empty text is not covered, although reachable[0] is set.
    return !text.empty() && reachable[text.size()];
}

} // namespace zhidu
