/*
 * Character-stepping reference versions of finding, replacing and splitting GBK text, plus the
 * standard form and the pinyin-initial key built on them. Positions are 1-based. Each scan
 * advances two bytes on a byte of 0x80 or more and one byte otherwise, so a match can start only
 * at a character boundary. A count of remaining bytes keeps every comparison inside the text.
 */
#include "bench/reference/text_reference.h"

#include <cstring>

namespace zhidu::reference {
namespace {

unsigned char At(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// With fold, only ASCII A to Z are lowercased, so two-byte characters must match exactly; callers
// ensure that p plus the size of sought fits in the text.
bool Equal(std::string_view text, std::size_t p, std::string_view sought, bool fold) {
    for (std::size_t i = 0; i < sought.size(); ++i) {
        unsigned char a = At(text, p + i);
        unsigned char b = At(sought, i);
        if (fold) {
            if (a >= 'A' && a <= 'Z') a += 0x20;
            if (b >= 'A' && b <= 'Z') b += 0x20;
        }
        if (a != b) return false;
    }
    return true;
}

} // namespace

TextPos FindText(std::string_view text, std::string_view sought, TextPos start, bool ignoreCase) {
    const TextPos L = TextLength(text);
    const TextPos S = TextLength(sought);
    // A start of 1 or less searches from the first byte; a start at or past the end returns -1.
    const TextPos k = start - 1 < 0 ? 0 : start - 1;
    if (k >= L) return -1;
    if (S == 0) return 1;
    TextPos p = k;
    TextPos R = L - k;
    while (R >= S) {
        if (Equal(text, static_cast<std::size_t>(p), sought, ignoreCase)) return p + 1;
        // Example: for a two-byte character followed by "A", seeking "A" moves p from 0 to 2,
        // matches there and returns 3.
        if (At(text, static_cast<std::size_t>(p)) >= 0x80) {
            if (p == L - 1) return -1;
            p += 2;
            R -= 2;
        } else {
            p += 1;
            R -= 1;
        }
    }
    return -1;
}

GbkText ReplaceSubtext(std::string_view text, std::string_view sought, std::string_view replacement,
                       TextPos start, TextPos count, bool caseSensitive) {
    const TextPos L = TextLength(text);
    const TextPos S = TextLength(sought);
    const TextPos k = start - 1 < 0 ? 0 : start - 1;
    if (L == 0 || S == 0 || k >= L || count == 0) return GbkText(text);
    // Bytes before start are kept as they are; unmatched characters are copied whole.
    GbkText result(text.substr(0, static_cast<std::size_t>(k)));
    TextPos p = k;
    TextPos R = L - k;
    while (R >= S) {
        const auto up = static_cast<std::size_t>(p);
        if (Equal(text, up, sought, !caseSensitive)) {
            result = JoinTexts({result, replacement});
            p += S;
            R -= S;
            // A negative count never reaches zero, so every match is replaced; a count of 2 stops
            // after the second, and the untouched rest is appended after the loop.
            if (count > 0 && --count == 0) break;
        } else if (At(text, up) >= 0x80) {
            if (p == L - 1) {
                p = L;
                break;
            }
            result = JoinTexts({result, text.substr(up, 2)});
            p += 2;
            R -= 2;
        } else {
            result = JoinTexts({result, text.substr(up, 1)});
            p += 1;
            R -= 1;
        }
    }
    return JoinTexts({result, text.substr(static_cast<std::size_t>(p))});
}

TextList SplitText(std::string_view text, std::string_view delimiter) {
    TextList list;
    const TextPos L = TextLength(text);
    const TextPos D = TextLength(delimiter);
    if (L == 0) return list;
    if (D == 0) return {GbkText(text)};
    TextPos s = 0;
    TextPos p = 0;
    TextPos R = L;
    while (R >= D) {
        const auto up = static_cast<std::size_t>(p);
        // The delimiter is tested only at character starts, so matching bytes inside a two-byte
        // character never split it.
        if (std::memcmp(text.data() + up, delimiter.data(), delimiter.size()) == 0) {
            list.emplace_back(text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(p - s)));
            p += D;
            R -= D;
            s = p;
        } else if (At(text, up) >= 0x80) {
            if (p == L - 1) break;
            p += 2;
            R -= 2;
        } else {
            p += 1;
            R -= 1;
        }
    }
    // A text ending in the delimiter gives no empty last item: a CR LF b CR LF yields [a, b],
    // while a CR LF CR LF b yields [a, "", b].
    if (s < L) list.emplace_back(text.substr(static_cast<std::size_t>(s)));
    return list;
}

GbkText ToStandardForm(std::string_view text) {
    GbkText t(text);
    // Eight two-byte punctuation sequences become ASCII marks, each pass building a new text. Then
    // spaces are removed, widths are halved and letters are uppercased.
    t = ReplaceSubtext(t, "\xA3\xAC", ",");
    t = ReplaceSubtext(t, "\xA1\xA3", ".");
    t = ReplaceSubtext(t, "\xA3\xBF", "?");
    t = ReplaceSubtext(t, "\xA3\xBA", ":");
    t = ReplaceSubtext(t, "\xA1\xB7", ">");
    t = ReplaceSubtext(t, "\xA1\xB6", "<");
    t = ReplaceSubtext(t, "\xA1\xB0", "\"");
    t = ReplaceSubtext(t, "\xA1\xB1", "\"");
    t = RemoveAllSpaces(t);
    t = ToHalfWidth(t);
    return ToUpperCase(t);
}

GbkText PinyinInitials(std::string_view text) {
    GbkText key;
    const TextPos L = TextLength(text);
    TextPos pos = 1;
    while (pos < L) {
        // A negative CharCode marks a two-byte character; each character adds the first letter of
        // its SyllableInitial, and the key is uppercased, then made half-width.
        const int w = CharCode(text, pos) < 0 ? 2 : 1;
        const GbkText ch = TextMid(text, pos, w);
        const GbkText s = SyllableInitial(ch, 1);
        key = JoinTexts({key, TextLeft(s, 1)});
        pos += w;
    }
    return ToHalfWidth(ToUpperCase(key));
}

} // namespace zhidu::reference
