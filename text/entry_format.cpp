#include "text/entry_format.h"

#include "text/half_width.h"
#include "text/pinyin_table.h"

namespace zhidu {
namespace {

using Byte = unsigned char;

constexpr std::string_view kQuotedPairSeparator = "\"=\"";

// The ASCII mark that standardization puts in place of the punctuation characters outside the
// full-width row A3 (。《》“”), or 0.
constexpr Byte StandardPunctuationOf(Byte b1, Byte b2) {
    if (b1 != 0xA1) return 0;
    switch (b2) {
    case 0xA3:
        return '.';
    case 0xB6:
        return '<';
    case 0xB7:
        return '>';
    case 0xB0:
    case 0xB1:
        return '"';
    default:
        return 0;
    }
}

constexpr char UpperAscii(Byte b) {
    return static_cast<char>((b >= 'a' && b <= 'z') ? b - 0x20 : b);
}

} // namespace

// One pass with the same result as the eleven steps applied in turn: the marks to ASCII, spaces
// removed, half-width, upper case. Each step maps whole characters to whole characters and never
// creates a character a later step would treat differently, so they compose per character. The
// space removal drops a lone lead byte at the end.
GbkText ToStandardForm(std::string_view text) {
    GbkText out;
    AssignStandardForm(out, text);
    return out;
}

void AssignStandardForm(GbkText& out, std::string_view text) {
    out.resize(text.size());
    std::size_t n = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const auto b1 = static_cast<Byte>(text[i]);
        if (!IsLeadByte(b1)) {
            if (b1 != ' ') out[n++] = UpperAscii(b1);
            i += 1;
            continue;
        }
        if (i + 1 == size) break;
        const auto b2 = static_cast<Byte>(text[i + 1]);
        i += 2;
        if (const Byte mark = StandardPunctuationOf(b1, b2)) {
            out[n++] = static_cast<char>(mark);
        } else if (const Byte half = HalfWidthOf(b1, b2)) {
            if (half != ' ') out[n++] = UpperAscii(half);
        } else {
            out[n++] = static_cast<char>(b1);
            out[n++] = static_cast<char>(b2);
        }
    }
    out.resize(n);
}

namespace {

// The quoted pair in standard text `t` turned into Q【A】. Byte operations: they drop the quote
// that opens the question and turn the one that closes the answer into the close mark.
GbkText QuotedPairAsBankLine(GbkText t) {
    t = ReplaceAt(t, 1, 1);
    t = ReplaceSubtext(t, kQuotedPairSeparator, kOpenMark);
    t = ReplaceAt(t, TextLength(t), 1, kCloseMark);
    return ToUpperCase(ToHalfWidth(t));
}

} // namespace

GbkText ToBankLine(std::string_view raw) {
    GbkText t = ToStandardForm(raw);
    if (FindText(t, kQuotedPairSeparator) == -1) return t; // already half-width upper case
    return QuotedPairAsBankLine(std::move(t));
}

// The standard form is its own standard form.
GbkText ToLoadedLine(std::string_view raw) {
    GbkText t;
    AssignLoadedLine(t, raw);
    return t;
}

void AssignLoadedLine(GbkText& out, std::string_view raw) {
    AssignStandardForm(out, raw);
    if (FindText(out, kQuotedPairSeparator) != -1) out = ToStandardForm(QuotedPairAsBankLine(std::move(out)));
}

// The last byte is never looked at: a character starting there is a single byte (or a lone lead
// byte) and has no reading.
GbkText PinyinInitials(std::string_view text) {
    const PinyinTable& table = PinyinTable::Instance();
    // Branch-free: a one-byte character looks up (b, next byte), which has no letter, and a
    // character without a letter writes a 0 that the next one overwrites.
    GbkText key(text.size() / 2 + 1, '\0');
    std::size_t n = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i + 1 < size;) {
        const auto b1 = static_cast<Byte>(text[i]);
        const char letter = table.FirstLetter(b1, static_cast<Byte>(text[i + 1]));
        key[n] = letter;
        n += letter != 0 ? 1 : 0;
        i += 1 + (b1 >> 7);
    }
    key.resize(n);
    return key;
}

// Without an open mark the answer is everything before the first close mark; without a close
// mark after the open mark it is empty.
GbkText ExtractAnswer(std::string_view line, std::string_view open, std::string_view close) {
    const TextPos p = FindText(line, open);
    const GbkText rest = TextMid(line, p + TextLength(open), TextLength(line));
    const TextPos q = FindText(rest, close);
    return TextMid(rest, 1, q - 1);
}

} // namespace zhidu
