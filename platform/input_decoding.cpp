#include "platform/input_decoding.h"

#include "platform/gbk_unicode.h"
#include "text/line_breaks.h"

#include <algorithm>
#include <cstdint>

namespace zhidu {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// How far bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF), and whether a multi-byte character comes before that point.
struct Utf8Scan {
    std::size_t validUpTo = 0;
    bool multiByte = false;
};

Utf8Scan ScanUtf8(std::string_view bytes) {
    Utf8Scan scan;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8CharacterLength(bytes.substr(i), code);
        if (length == 0) {
            scan.validUpTo = i;
            return scan;
        }
        scan.multiByte = scan.multiByte || length > 1;
        i += length;
    }
    scan.validUpTo = bytes.size();
    return scan;
}

// True for well-formed UTF-8 that holds at least one multi-byte character.
bool IsMultiByteUtf8(std::string_view bytes) {
    const Utf8Scan scan = ScanUtf8(bytes);
    return scan.validUpTo == bytes.size() && scan.multiByte;
}

// The characters that make up nearly all real Chinese text: GB2312's 3755 level-1 hanzi (its most
// frequent characters), its punctuation row and its full-width forms.
bool IsCommonGbk(unsigned lead, unsigned trail) {
    if (trail < 0xA1 || trail > 0xFE) return false;
    const bool levelOne = lead >= 0xB0 && (lead < 0xD7 || (lead == 0xD7 && trail <= 0xF9));
    return levelOne || lead == 0xA1 || lead == 0xA3;
}

// How plausible a reading is: each non-ASCII character scores +1 when it is common and -1
// otherwise, a byte that is no character -1. Misread text turns into rare characters and stray
// bytes, so the true reading scores higher.
long GbkReadingScore(std::string_view bytes) {
    struct Score {
        static long Ascii(long score, unsigned char) { return score; }
        static long Pair(long score, char16_t, unsigned char lead, unsigned char trail) {
            return score + (IsCommonGbk(lead, trail) ? 1 : -1);
        }
        static long Invalid(long score, unsigned char) { return score - 1; }
    };
    return DecodeGbk(bytes, 0L, Score());
}

// The same score for the UTF-8 reading of well-formed UTF-8: a character is common when GBK holds
// it as a common character.
long Utf8ReadingScore(std::string_view bytes) {
    long score = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8CharacterLength(bytes.substr(i), code);
        i += length;
        if (length == 1) continue;
        const std::uint16_t gbk = code <= 0xFFFF ? UnitToGbkPair(static_cast<char16_t>(code)) : 0;
        score += gbk != 0 && IsCommonGbk(gbk >> 8, gbk & 0xFF) ? 1 : -1;
    }
    return score;
}

// Valid UTF-8 is read as UTF-8 only when that reading is strictly more plausible than the GBK one;
// a tie stays GBK. A text of common GBK characters therefore always stays GBK: its UTF-8 reading
// has at most as many characters, since each takes two bytes or more.
bool ReadsAsUtf8(std::string_view bytes) {
    return IsMultiByteUtf8(bytes) && Utf8ReadingScore(bytes) > GbkReadingScore(bytes);
}

bool HasByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(kUtf8Bom) || bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom);
}

// UTF-16 bytes as code units; a last odd byte becomes U+FFFD.
std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(bigEndian ? p[i] << 8 | p[i + 1] : p[i + 1] << 8 | p[i]));
    }
    if (bytes.size() % 2 != 0) units.push_back(u'\uFFFD');
    return units;
}

DecodedInput ToGbk(std::u16string units) {
    // A byte-order mark that still opens the text is skipped, as Unicode decoders do.
    if (!units.empty() && units.front() == u'\uFEFF') units.erase(0, 1);
    // NUL and 0x1A end the text as they do in a GBK file; in GBK neither byte can be part of a
    // double-byte character, so cutting here equals cutting the converted bytes.
    const std::size_t end = std::min(units.find(u'\0'), units.find(u'\x1A')); // npos when neither
    if (end != std::u16string::npos) units.resize(end);
    DecodedInput out;
    out.converted = true;
    out.text = Utf16ToGbk(units, out.replaced);
    return out;
}

DecodedInput FromUtf8(std::string_view bytes, std::size_t start) {
    DecodedInput out = ToGbk(Utf8ToUtf16(bytes.substr(start)));
    // Both marks are ASCII, never part of a longer UTF-8 character.
    const std::size_t mark = bytes.find_first_of(std::string_view("\0\x1A", 2), start);
    if (mark != std::string_view::npos) out.endMarkAt = mark;
    return out;
}

DecodedInput FromUtf16(std::string_view bytes, bool bigEndian) {
    const std::u16string units = Utf16Units(bytes.substr(kUtf16LeBom.size()), bigEndian);
    DecodedInput out = ToGbk(units);
    const std::size_t mark = std::min(units.find(u'\0'), units.find(u'\x1A'));
    if (mark != std::u16string::npos) out.endMarkAt = kUtf16LeBom.size() + 2 * mark;
    return out;
}

} // namespace

bool StartsAsGbk(std::string_view prefix) {
    // A sequence that breaks off at least four bytes before the end is not cut short by the prefix.
    return !HasByteOrderMark(prefix) && ScanUtf8(prefix).validUpTo + 4 <= prefix.size();
}

namespace {

DecodedInput DecodeToGbk(ByteBuffer& raw) {
    const std::string_view bytes(raw);
    if (bytes.starts_with(kUtf8Bom)) return FromUtf8(bytes, kUtf8Bom.size());
    if (bytes.starts_with(kUtf16LeBom)) return FromUtf16(bytes, false);
    if (bytes.starts_with(kUtf16BeBom)) return FromUtf16(bytes, true);
    if (ReadsAsUtf8(bytes)) return FromUtf8(bytes, 0);
    DecodedInput out;
    const TextEnd end = FindTextEnd(bytes);
    if (end.length < bytes.size()) out.endMarkAt = end.stop;
    raw.resize(end.length);
    out.text = std::move(raw);
    return out;
}

} // namespace

DecodedInput DecodeInputFile(ByteBuffer raw) {
    DecodedInput out = DecodeToGbk(raw);
    out.text = WithCrLfLineEnds(std::move(out.text));
    return out;
}

DecodedInput ReadInputText(FileNumber file) {
    DecodedInput failed;
    std::optional<ByteBuffer> raw = ReadRawBytes(file, &failed.error);
    return raw ? DecodeInputFile(std::move(*raw)) : failed;
}

} // namespace zhidu
