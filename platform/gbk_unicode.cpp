/*
 * Converts between GBK bytes and Unicode without Qt. Conversions out of GBK run DecodeGbk with a
 * Utf8Target into a buffer sized by MaxUtf8Size, then cut the buffer to the end pointer that comes
 * back. Conversions into GBK all end in Utf16ToGbk; UTF-8 first becomes UTF-16 through
 * Utf8ToUtf16, which checks each character with Utf8CharacterLength.
 */
#include "platform/gbk_unicode.h"

namespace zhidu {
namespace {

// Written for a GBK byte that is not valid on the way out, and for a character GBK cannot hold on
// the way in.
constexpr char kUnmappable = '?';

// Writes the UTF-8 form of `u` (never a surrogate) at `d`; returns the end.
char* WriteUtf8(char* d, char32_t u) {
    // The input is at most U+FFFF, so three bytes suffice; e.g. U+4E2D gives 0xE4, 0x80|0x38 =
    // 0xB8, 0x80|0x2D = 0xAD.
    if (u < 0x80) {
        *d++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *d++ = static_cast<char>(0xC0 | u >> 6);
        *d++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *d++ = static_cast<char>(0xE0 | u >> 12);
        *d++ = static_cast<char>(0x80 | (u >> 6 & 0x3F));
        *d++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return d;
}

// The UTF-8 form of a GBK text, written from the position that is the state; a byte that is not
// valid GBK becomes '?', or stays as it is with `keepInvalid`. At most 3 bytes for every 2 bytes of
// input and 1 for each single byte.
struct Utf8Target {
    // True for file names, so that a name with stray bytes keeps them; false for output text.
    bool keepInvalid;

    static char* Ascii(char* d, unsigned char b) {
        *d = static_cast<char>(b);
        return d + 1;
    }
    static char* Pair(char* d, char16_t u, unsigned char, unsigned char) { return WriteUtf8(d, u); }
    // A const member rather than static because it reads keepInvalid; DecodeGbk calls it through a
    // const Target&.
    char* Invalid(char* d, unsigned char b) const {
        *d = keepInvalid ? static_cast<char>(b) : kUnmappable;
        return d + 1;
    }
};

std::size_t MaxUtf8Size(std::string_view gbk) {
    // A pair yields at most 3 bytes and a single byte 1, so n + n/2 bounds the output; e.g. 4
    // bytes as two pairs give at most 6.
    return gbk.size() + gbk.size() / 2 + 1;
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

void AppendGbkAsUtf8(std::string& out, std::string_view gbk) {
    const std::size_t old = out.size();
    // The old contents stay in place; decoding writes after them and the second resize drops the
    // unused tail.
    out.resize(old + MaxUtf8Size(gbk));
    char* const end = DecodeGbk(gbk, out.data() + old, Utf8Target{false});
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string GbkToLocalPath(std::string_view gbkName) {
    std::string out(MaxUtf8Size(gbkName), '\0');
    // Keeping invalid bytes as they are means two names that differ only in such bytes still map
    // to different paths.
    char* const end = DecodeGbk(gbkName, out.data(), Utf8Target{true});
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

GbkText Utf16ToGbk(std::u16string_view units, std::size_t& replaced, Unmappable unmappable,
                   ByteEscapes escapes) {
    GbkText out;
    // Each code unit yields at most two GBK bytes, so this one reservation covers the whole
    // output.
    out.reserve(units.size() * 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (const std::uint16_t code = UnitToGbkPair(u); code != 0) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else if (escapes == ByteEscapes::Bytes && u >= kByteEscapeBase + 0x80 &&
                   u <= kByteEscapeBase + 0xFF) {
            out.push_back(static_cast<char>(u - kByteEscapeBase));
        } else {
            // A high surrogate followed by a low one is one character: both units are consumed and
            // counted once, e.g. D83D DE00 gives a single '?'. A lone surrogate counts by itself.
            if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) ++i;
            if (unmappable == Unmappable::Replace) out.push_back(kUnmappable);
            ++replaced;
        }
    }
    return out;
}

GbkText Utf8ToGbkLeavingOut(std::string_view utf8, std::size_t& leftOut) {
    // Escapes default to Unmappable, so U+DC80 to U+DCFF count as characters GBK cannot hold here.
    return Utf16ToGbk(Utf8ToUtf16(utf8), leftOut, Unmappable::LeaveOut);
}

// `s` must not be empty, since the lead byte is read unchecked. Example: E4 B8 AD gives 4, then
// 4<<6|0x38 = 0x138, then 0x138<<6|0x2D = 0x4E2D, length 3.
std::size_t Utf8CharacterLength(std::string_view s, char32_t& code) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const unsigned lead = p[0];
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms; leads from
    // 0xF5 up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of `s` is rejected like a malformed one.
    if (s.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        code = code << 6 | (p[k] & 0x3F);
    }
    // Three-byte forms below U+0800 are overlong, and U+D800 to U+DFFF are surrogates, which UTF-8
    // may not carry.
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
    return length;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string units;
    // Every input byte yields at most one unit (four bytes give a pair), so this reservation
    // suffices.
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8CharacterLength(utf8.substr(i), code);
        if (length == 0) {
            units.push_back(u'\uFFFD');
            // Advancing by a single byte resynchronises on the next one, so each bad byte becomes
            // its own U+FFFD.
            ++i;
        } else if (code >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600; 0xF600>>10 = 0x3D gives D83D, 0xF600&0x3FF
            // = 0x200 gives DE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            i += length;
        } else {
            units.push_back(static_cast<char16_t>(code));
            i += length;
        }
    }
    return units;
}

} // namespace zhidu
