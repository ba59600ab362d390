// The GBK <-> Unicode table and the conversions that need no Qt: GBK out as UTF-8 (output, file
// names), UTF-8 and UTF-16 in as GBK (arguments, chosen files). The table (data/gbk_table.txt)
// holds every double-byte character whose trip through ICU's GBK converter comes back byte for
// byte; any other byte of 0x80 or more is not valid GBK here.
#pragma once

#include "text/gbk_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zhidu {

namespace gbk_arrays {
// lead << 8 | trail -> UTF-16 code unit, and back; 0 where there is none. Made from the table at
// build time.
extern const char16_t kGbkToUnit[0x10000];
extern const std::uint16_t kUnitToGbk[0x10000];
} // namespace gbk_arrays

// The UTF-16 code unit of GBK character (lead, trail), or 0 when the pair is not one.
inline char16_t GbkPairToUnit(unsigned char lead, unsigned char trail) {
    return gbk_arrays::kGbkToUnit[static_cast<unsigned>(lead) << 8 | trail];
}
// The GBK bytes (lead << 8 | trail) of UTF-16 code unit `u`, or 0 when GBK cannot hold it.
inline std::uint16_t UnitToGbkPair(char16_t u) { return gbk_arrays::kUnitToGbk[u]; }

// The UTF-8 form of a GBK text appended to `out`; a byte that is not valid GBK becomes '?'.
void AppendGbkAsUtf8(std::string& out, std::string_view gbk);

// A file name as the operating system spells it (UTF-8); a byte that is not valid GBK goes out
// as it is, so that every distinct valid name gets a distinct path.
std::string GbkToLocalPath(std::string_view gbkName);

// What becomes of a character GBK cannot hold: a '?' (files, as they were converted), or nothing
// (typed text, where a '?' would search for question marks).
enum class Unmappable { Replace, LeaveOut };

// UTF-16 code units as GBK: every character GBK cannot hold (a surrogate pair counts as one, a
// lone surrogate too) becomes '?' or is left out, and `replaced` counts them.
GbkText Utf16ToGbk(std::u16string_view units, std::size_t& replaced, Unmappable unmappable = Unmappable::Replace);

// The length of the well-formed UTF-8 character at the start of `s` (no overlong form, surrogate
// or code point past U+10FFFF), with its code point in `code`; 0 when there is none.
std::size_t Utf8CharacterLength(std::string_view s, char32_t& code);

// UTF-8 decoded to UTF-16 code units: a byte that does not belong to a well-formed character
// becomes U+FFFD, one for each byte.
std::u16string Utf8ToUtf16(std::string_view utf8);

} // namespace zhidu
