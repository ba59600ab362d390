// Searches over raw bytes, fast on large texts: sixteen places compared at a time, or thirty-two
// where the processor can.
#pragma once

#include <cstddef>
#include <string_view>

namespace zhidu {

// The offset of the first occurrence of `sought` in `text` at or after `from`, byte for byte
// (no character boundaries); npos when there is none. The empty text is found at `from`.
std::size_t FindBytes(std::string_view text, std::string_view sought, std::size_t from = 0);

// Whether the processor compares thirty-two bytes at a time (x86-64 with AVX2).
bool HasWideVectors();

// Whether `text` holds byte `a` or byte `b`: one pass where two byte searches would make two.
bool HoldsEitherByte(std::string_view text, char a, char b);

// Whether `text` holds a space or an equals sign in either width (see entry_format.h): an ASCII one
// anywhere, a full-width one as a character. Whatever the standard form deletes, or a quoted pair
// needs, stands in such a text.
bool HoldsSpaceOrEquals(std::string_view text);

} // namespace zhidu
