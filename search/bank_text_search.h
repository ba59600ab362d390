// The search straight over bank files' texts, for the command-line tool: the hits SearchBanks
// gives after loading `mainText` into an empty main bank and `checkText` into the check bank,
// without building either bank (no cached keys, no per-line copies of lines that cannot match).
#pragma once

#include "text/gbk_text.h"

#include <functional>
#include <optional>

namespace zhidu {

TextList SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                        bool removeDuplicates);

// Receives one hit; the text lives only for the call.
using HitSink = std::function<void(std::string_view hit)>;

// The same hits, handed to `sink` in order as soon as they are sure: the hits of a large bank need
// no list of their own. With `removeDuplicates` they are collected first, as the filter needs them all.
void SearchBankText(std::string_view mainText, std::string_view checkText, std::string_view searchText,
                    bool removeDuplicates, const HitSink& sink);

// Reads `count` bytes at `offset` of a file into `into`; returns how many it read, fewer only at
// the end of the file or on an error. Called from more than one thread at once.
using ReadAt = std::function<std::size_t(std::size_t offset, char* into, std::size_t count)>;

enum class FileSearch {
    kNotApplicable, // nothing handed over: search the file's whole text instead
    kSearched,
    kReadError, // the hits handed over so far stand; the rest is missing
};

// The same hits for a main bank given as a GBK file of `mainSize` bytes, read in pieces as the
// search goes and never held whole; the empty text lists the whole bank that way too. A search text
// not in standard form is not served this way: the caller searches the file's whole text. The
// caller makes sure the file is read as GBK.
// A NUL or 0x1A byte ends the file's text, and `endMarkAt` (when given) says at which byte.
FileSearch SearchBankFile(std::size_t mainSize, const ReadAt& readMain, std::string_view checkText,
                          std::string_view searchText, bool removeDuplicates, const HitSink& sink,
                          std::optional<std::size_t>* endMarkAt = nullptr);

} // namespace zhidu
