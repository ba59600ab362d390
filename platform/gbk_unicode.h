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
inline std::uint16_t UnitToGbkPair(char16_t u) {
    return gbk_arrays::kUnitToGbk[u];
}

// Walks a GBK text character by character and hands each to `target` with the state so far (where
// the output goes, a score), which returns the next state: an ASCII byte as
// target.Ascii(state, byte), a valid double-byte character as target.Pair(state, unit, lead, trail)
// with its UTF-16 code unit, a byte that is not valid GBK as target.Invalid(state, byte). Returns
// the last state. Every conversion out of GBK is this one loop, its encoding a small target.
template <class State, class Target>
State DecodeGbk(std::string_view gbk, State state, const Target& target) {
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::size_t n = gbk.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            state = target.Ascii(state, b);
            ++i;
        } else if (const char16_t u = i + 1 < n ? GbkPairToUnit(b, p[i + 1]) : 0; u != 0) {
            state = target.Pair(state, u, b, p[i + 1]);
            i += 2;
        } else {
            state = target.Invalid(state, b);
            ++i;
        }
    }
    return state;
}

// A byte that is not valid GBK crosses into UTF-16 as the lone surrogate U+DC00 + byte, which real
// GBK never produces, where a byte string must make the round trip unchanged.
inline constexpr char16_t kByteEscapeBase = 0xDC00;

// The UTF-8 form of a GBK text appended to `out`; a byte that is not valid GBK becomes '?'.
void AppendGbkAsUtf8(std::string& out, std::string_view gbk);

// A file name as the operating system spells it (UTF-8); a byte that is not valid GBK goes out
// as it is, so that every distinct valid name gets a distinct path.
std::string GbkToLocalPath(std::string_view gbkName);

// What becomes of a character GBK cannot hold: a '?' (files, as they were converted), or nothing
// (typed text, where a '?' would search for question marks).
enum class Unmappable { Replace, LeaveOut };

// Whether U+DC80 to U+DCFF stand for the bytes 0x80 to 0xFF (see kByteEscapeBase) or for
// characters GBK cannot hold.
enum class ByteEscapes { Unmappable, Bytes };

// UTF-16 code units as GBK: every character GBK cannot hold (a surrogate pair counts as one, a
// lone surrogate too) becomes '?' or is left out, and `replaced` counts them. Every conversion into
// GBK is this one loop.
GbkText Utf16ToGbk(std::u16string_view units, std::size_t& replaced,
                   Unmappable unmappable = Unmappable::Replace,
                   ByteEscapes escapes = ByteEscapes::Unmappable);

// UTF-8 from outside (an argument, a recognised text) as GBK, with the rule that typed and copied
// text follow: a character GBK cannot hold is left out, since a '?' in its place would search for
// a question mark, or end a question there; `leftOut` counts them.
GbkText Utf8ToGbkLeavingOut(std::string_view utf8, std::size_t& leftOut);

// The length of the well-formed UTF-8 character at the start of `s` (no overlong form, surrogate
// or code point past U+10FFFF), with its code point in `code`; 0 when there is none.
std::size_t Utf8CharacterLength(std::string_view s, char32_t& code);

// UTF-8 decoded to UTF-16 code units: a byte that does not belong to a well-formed character
// becomes U+FFFD, one for each byte.
std::u16string Utf8ToUtf16(std::string_view utf8);

} // namespace zhidu
