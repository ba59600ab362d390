// Files the user picks to be read may be GBK, UTF-8 or UTF-16; everything past this point sees
// GBK. UTF-16 is recognised only by its byte-order mark (LE or BE), UTF-8 by its byte-order mark,
// or, without one, when the whole file is valid UTF-8 with a multi-byte character and its UTF-8
// reading is more plausible than its GBK one: common Chinese characters count for a reading, rare
// characters and stray bytes against it, and a tie stays GBK (short GBK texts such as 知识 are
// valid UTF-8 by chance). Anything else is GBK and passes byte for byte. The text's lines then end
// with CR LF, whatever line end the file used (text/line_breaks.h).
#pragma once

#include "platform/files.h"
#include "text/gbk_text.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zhidu {

struct DecodedInput {
    GbkText text;             // up to the first NUL or 0x1A, as ReadText reads; lines end in CR LF
    std::size_t replaced = 0; // characters GBK cannot hold, each now a '?'
    bool converted = false;   // the file was UTF-8 or UTF-16
    FileError error;          // set when the file could not be read: the text is then no file's text
    // The byte of the file at which a NUL or 0x1A ended the text before the file's end.
    std::optional<std::size_t> endMarkAt;
};

DecodedInput DecodeInputFile(ByteBuffer raw);

// Whether a file that begins with `prefix` is read as GBK whatever follows: it has no byte-order
// mark and the prefix already holds bytes that are not UTF-8.
bool StartsAsGbk(std::string_view prefix);

// The rest of an open file, decoded; empty for number 0. A read error is reported in `error`.
DecodedInput ReadInputText(FileNumber file);

} // namespace zhidu
