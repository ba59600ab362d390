// What reading a chosen file promises, for any bytes. The first byte chooses the reading: the
// rest as a file's bytes (0), or the rest made a GBK text (NUL, 0x1A and bytes that are no GBK
// character left out) and written as UTF-8 with its byte-order mark (1), UTF-16 LE (2) or BE (3)
// with theirs, or as GBK or UTF-8 with no mark (4); and whether an end mark (NUL, 0x1A) and the
// input's bytes again follow the written text.
#include "fuzz/fuzz_check.h"
#include "platform/gbk_unicode.h"
#include "platform/input_decoding.h"
#include "text/line_breaks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zhidu {
namespace {

// GBK without NUL, 0x1A, or a byte that is not part of a character.
bool IsCleanGbk(std::string_view text) {
    struct Clean {
        static bool Ascii(bool clean, unsigned char b) { return clean && b != 0 && b != 0x1A; }
        static bool Pair(bool clean, char16_t, unsigned char, unsigned char) { return clean; }
        static bool Invalid(bool, unsigned char) { return false; }
    };
    return DecodeGbk(text, true, Clean());
}

GbkText CleanGbk(std::string_view bytes) {
    struct Keep {
        static GbkText Ascii(GbkText out, unsigned char b) {
            if (b != 0 && b != 0x1A) out.push_back(static_cast<char>(b));
            return out;
        }
        static GbkText Pair(GbkText out, char16_t, unsigned char lead, unsigned char trail) {
            out.push_back(static_cast<char>(lead));
            out.push_back(static_cast<char>(trail));
            return out;
        }
        static GbkText Invalid(GbkText out, unsigned char) { return out; }
    };
    return DecodeGbk(bytes, GbkText(), Keep());
}

std::u16string Utf16Of(std::string_view gbk) {
    struct Units {
        static std::u16string Ascii(std::u16string out, unsigned char b) {
            out.push_back(b);
            return out;
        }
        static std::u16string Pair(std::u16string out, char16_t u, unsigned char, unsigned char) {
            out.push_back(u);
            return out;
        }
        static std::u16string Invalid(std::u16string out, unsigned char) { return out; }
    };
    return DecodeGbk(gbk, std::u16string(), Units());
}

std::string Utf8Of(std::string_view gbk) {
    std::string out;
    AppendGbkAsUtf8(out, gbk);
    return out;
}

std::string Utf16Bytes(const std::u16string& units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : units) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// GB2312's level-1 hanzi, its punctuation row and its full-width forms: a text of these and ASCII
// alone always stays GBK.
bool IsCommon(std::string_view gbk) {
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead < 0x80) continue;
        const auto trail = static_cast<unsigned char>(gbk[++i]);
        const bool levelOne = lead >= 0xB0 && (lead < 0xD7 || (lead == 0xD7 && trail <= 0xF9));
        if (trail < 0xA1 || trail > 0xFE || !(levelOne || lead == 0xA1 || lead == 0xA3)) return false;
    }
    return true;
}

// Promises for any file: the text holds no NUL; a GBK file's text is its bytes up to where
// FindTextEnd ends it, its lines ended with CR LF; a converted one is clean GBK; an end mark is the byte
// where a NUL or 0x1A stood; a file with a byte-order mark is converted, and its text is what the bytes
// before its end mark give; a file whose start is GBK whatever follows is read as GBK.
DecodedInput CheckFile(const std::string& raw) {
    DecodedInput in = DecodeInputFile(raw);
    FUZZ_CHECK(!in.error && in.text.find('\0') == std::string::npos);
    if (in.endMarkAt)
        FUZZ_CHECK(*in.endMarkAt < raw.size() &&
                   (raw[*in.endMarkAt] == '\0' || raw[*in.endMarkAt] == '\x1A'));
    const bool marked =
        raw.starts_with("\xEF\xBB\xBF") || raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF");
    if (!in.converted) {
        const TextEnd end = FindTextEnd(raw);
        FUZZ_CHECK(!marked && in.replaced == 0 &&
                   in.text == WithCrLfLineEnds(GbkText(std::string_view(raw).substr(0, end.length))));
        FUZZ_CHECK(in.endMarkAt == (end.length < raw.size() ? std::optional(end.stop) : std::nullopt));
    } else {
        FUZZ_CHECK(IsCleanGbk(in.text));
        FUZZ_CHECK(static_cast<std::size_t>(std::count(in.text.begin(), in.text.end(), '?')) >= in.replaced);
    }
    if (marked && in.endMarkAt) FUZZ_CHECK(DecodeInputFile(raw.substr(0, *in.endMarkAt)).text == in.text);
    for (const std::size_t cut : {raw.size() / 4, raw.size() / 2, raw.size()}) {
        if (StartsAsGbk(std::string_view(raw).substr(0, cut))) FUZZ_CHECK(!in.converted);
    }
    return in;
}

} // namespace
} // namespace zhidu

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace zhidu;
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const unsigned reading = data[0] % 5;
    if (reading == 0) {
        CheckFile(rest);
        return 0;
    }
    // A GBK text written out in another encoding comes back as itself, up to the end mark.
    const GbkText text = CleanGbk(rest);
    const std::u16string units = Utf16Of(text);
    std::string file;
    if (reading == 1) file = "\xEF\xBB\xBF" + Utf8Of(text);
    if (reading == 2 || reading == 3) file = Utf16Bytes(units, reading == 3);
    if (reading == 4) file = (data[0] / 5) % 2 ? text : Utf8Of(text);
    const std::size_t written = file.size();
    const unsigned mark = (data[0] / 10) % 3; // none, NUL, 0x1A
    if (mark != 0 && reading != 4) {
        const char16_t unit = mark == 1 ? u'\0' : u'\x1A';
        file += reading == 1 ? std::string(1, static_cast<char>(unit))
                             : Utf16Bytes({unit}, reading == 3).substr(2);
        file += rest;
    }
    const DecodedInput in = CheckFile(file);
    if (reading != 4) {
        // Lines come back with CR LF ends, as every reader splits them.
        FUZZ_CHECK(in.converted && in.text == WithCrLfLineEnds(text) && in.replaced == 0);
        FUZZ_CHECK(in.endMarkAt == (mark != 0 ? std::optional(written) : std::nullopt));
    } else if (file == text) {
        if (IsCommon(text)) FUZZ_CHECK(!in.converted);
    } else if (in.converted) {
        FUZZ_CHECK(in.text == WithCrLfLineEnds(text) && in.replaced == 0);
    }
    return 0;
}
