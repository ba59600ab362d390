/*
 * Implements the GBK byte-string operations: searching, byte cuts, replacing, splitting, width and
 * case mapping, finding where a file's text ends, and joining lines. Work that must respect
 * double-byte characters either walks forward from a known boundary (FindAligned, MapCharacters,
 * the loops of the width and text-end scans) or checks a byte position by looking back with
 * StartsCharacter. FindAligned is the one aligned search behind FindText, ReplaceSubtext and
 * SplitPieces. Public positions are 1-based and are turned into 0-based offsets on entry. The only
 * state kept between calls is TextEndFinder's boundary_, which relies on each Feed getting the
 * earlier bytes unchanged.
 */
#include "text/gbk_text.h"

#include "text/byte_search.h"
#include "text/half_width.h"
#include "text/packed_texts.h"
#include "text/pinyin_table.h"

#include <algorithm>
#include <cstring>

namespace zhidu {
namespace {

using Byte = unsigned char;

Byte At(std::string_view s, std::size_t i) {
    return static_cast<Byte>(s[i]);
}

Byte FoldAscii(Byte b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<Byte>(b + 0x20) : b;
}

// Callers guarantee p + sought.size() <= text.size() through their `size - p >= n` loops. Folding
// lowers only the bytes 'A'..'Z' and compares byte by byte.
bool EqualAt(std::string_view text, std::size_t p, std::string_view sought, bool foldCase) {
    if (!foldCase) return std::memcmp(text.data() + p, sought.data(), sought.size()) == 0;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        if (FoldAscii(At(text, p + i)) != FoldAscii(At(sought, i))) return false;
    }
    return true;
}

// Byte offset of the first occurrence of `sought` at or after `p` that starts on a character
// boundary, where `p` itself is a boundary; npos when there is none. The boundaries are found by
// stepping forward from `p`, so a match that begins on a trail byte is skipped.
std::size_t FindAligned(std::string_view text, std::string_view sought, std::size_t p, bool foldCase) {
    const std::size_t size = text.size();
    const std::size_t n = sought.size();
    if (foldCase) {
        // p never passes size: a lead byte in the last place returns rather than stepping two.
        while (size - p >= n) {
            if (EqualAt(text, p, sought, true)) return p;
            // Steps by whole characters, so every p that is tested is a boundary.
            if (IsLeadByte(At(text, p))) {
                if (p + 1 == size) return std::string_view::npos;
                p += 2;
            } else {
                p += 1;
            }
        }
        return std::string_view::npos;
    }
    // Let the byte search find candidates and check each one's boundary by looking back.
    while (size - p >= n) {
        const std::size_t candidate = FindBytes(text, sought, p);
        if (candidate == std::string_view::npos) return candidate;
        if (StartsCharacter(text, candidate, p)) return candidate;
        // Example: searching "\xB0\x41" for "A" gives candidate 1, which pairs with the lead at 0
        // and so fails the check; p becomes 2, too few bytes remain, and the result is npos.
        p = candidate + 1; // the candidate sat on a trail byte: the next character starts after it
    }
    return std::string_view::npos;
}

// Whether the characters from boundary `p` end in a lone lead byte.
bool EndsInLoneLeadByteFrom(std::string_view text, std::size_t p) {
    // The last byte must be a lead byte that also starts a character, counting from p, so it has
    // no trail byte.
    return text.size() > p && IsLeadByte(At(text, text.size() - 1)) &&
           StartsCharacter(text, text.size() - 1, p);
}

// `map` receives (out, lead or one-byte value, trail or 0, whether the character is double-byte)
// and appends whatever it produces.
template <typename Map> GbkText MapCharacters(std::string_view text, Map map) {
    GbkText out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const Byte b = At(text, i);
        if (!IsLeadByte(b)) {
            map(out, b, 0, false);
            i += 1;
        } else if (i + 1 < size) {
            map(out, b, At(text, i + 1), true);
            i += 2;
        } else {
            break; // a lone lead byte at the end is dropped
        }
    }
    return out;
}

// Works on a copy in place and changes no length. Unlike MapCharacters, it keeps a lone lead byte
// at the end, because the ++i only ends the loop.
GbkText ShiftAsciiCase(std::string_view text, Byte from, Byte to, int delta) {
    GbkText out(text);
    const std::size_t size = out.size();
    for (std::size_t i = 0; i < size; ++i) {
        const Byte b = static_cast<Byte>(out[i]);
        if (IsLeadByte(b)) {
            ++i; // the trail byte is never a letter of its own
        } else if (b >= from && b <= to) {
            out[i] = static_cast<char>(b + delta);
        }
    }
    return out;
}

// Maps v into [0, hi]; zero and negative values become 0.
std::size_t Clamp(TextPos v, std::size_t hi) {
    if (v <= 0) return 0;
    return static_cast<std::size_t>(std::min<TextPos>(v, static_cast<TextPos>(hi)));
}

} // namespace

TextPos TextLength(std::string_view text) {
    return static_cast<TextPos>(text.size());
}

TextPos FindText(std::string_view text, std::string_view sought, TextPos start, bool ignoreCase) {
    // A start below 1 counts as 1. The range check comes first, so an empty sought text in an
    // empty text, or past the end, gives -1.
    const std::size_t k = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    if (k >= text.size()) return -1;
    if (sought.empty()) return 1;
    const std::size_t hit = FindAligned(text, sought, k, ignoreCase);
    return hit == std::string_view::npos ? -1 : static_cast<TextPos>(hit) + 1;
}

GbkText TextLeft(std::string_view text, TextPos n) {
    return GbkText(text.substr(0, Clamp(n, text.size())));
}

GbkText TextMid(std::string_view text, TextPos start, TextPos n) {
    // Example: TextMid("ABCD", 3, 10) gives k = 2, n is clamped to 4, and substr stops at the end,
    // giving "CD".
    const TextPos k = start - 1;
    if (k < 0 || k >= TextLength(text) || n <= 0) return {};
    return GbkText(text.substr(static_cast<std::size_t>(k), Clamp(n, text.size())));
}

int CharCode(std::string_view text, TextPos position) {
    const TextPos i = position - 1;
    if (i < 0 || i >= TextLength(text)) return 0;
    // Bytes from 0x80 up come out negative, e.g. 0xB0 gives -80.
    return static_cast<signed char>(text[static_cast<std::size_t>(i)]);
}

GbkText ReplaceAt(std::string_view text, TextPos start, TextPos length, std::string_view replacement) {
    // Example: ReplaceAt("ABCD", 3, 5, "X") gives k = 2 and removable = min(5, 2) = 2, so the
    // result is "ABX". A length of zero or below removes nothing and only inserts.
    const std::size_t k = Clamp(start - 1, text.size());
    const TextPos removable = std::min<TextPos>(length, TextLength(text) - static_cast<TextPos>(k));
    const std::size_t removed = removable > 0 ? static_cast<std::size_t>(removable) : 0;
    GbkText out;
    out.reserve(text.size() - removed + replacement.size());
    out.append(text.substr(0, k)).append(replacement).append(text.substr(k + removed));
    return out;
}

GbkText ReplaceSubtext(std::string_view text, std::string_view sought, std::string_view replacement,
                       TextPos start, TextPos count, bool caseSensitive) {
    const std::size_t k = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    if (text.empty() || sought.empty() || k >= text.size() || count == 0) return GbkText(text);
    // The bytes before `start` are copied as they are, and offset k is then treated as a character
    // boundary.
    GbkText out(text.substr(0, k));
    out.reserve(text.size());
    std::size_t p = k;
    // Scanning resumes after each match, so matches never overlap: ReplaceSubtext("AAA", "AA",
    // "B") gives "BA".
    while (text.size() - p >= sought.size()) {
        const std::size_t hit = FindAligned(text, sought, p, !caseSensitive);
        if (hit == std::string_view::npos) {
            // The character-by-character copy reaches the last byte only for a one-byte sought
            // text, and then drops a lone lead byte standing there.
            if (sought.size() == 1 && EndsInLoneLeadByteFrom(text, p)) {
                out.append(text.substr(p, text.size() - 1 - p));
                return out;
            }
            break;
        }
        out.append(text.substr(p, hit - p)).append(replacement);
        p = hit + sought.size();
        // A negative count never reaches zero, so every occurrence is replaced.
        if (count > 0 && --count == 0) break;
    }
    out.append(text.substr(p));
    return out;
}

// Calls emit(piece) for each piece SplitText gives, in order.
template <typename Emit>
void SplitPieces(std::string_view text, std::string_view delimiter, std::optional<TextPos> maximum,
                 Emit emit) {
    // left = -1 means no limit. The limit counts emitted pieces, and once it is reached the rest
    // of the text is not emitted: SplitText("a,b,c", ",", 2) gives "a" and "b".
    TextPos left = maximum ? std::max<TextPos>(*maximum, 0) : -1;
    if (text.empty() || left == 0) return;
    if (delimiter.empty()) {
        emit(text);
        return;
    }
    std::size_t s = 0;
    std::size_t p = 0;
    while (text.size() - p >= delimiter.size()) {
        const std::size_t hit = FindAligned(text, delimiter, p, false);
        if (hit == std::string_view::npos) break;
        emit(text.substr(s, hit - s));
        p = s = hit + delimiter.size();
        if (left > 0 && --left == 0) return;
    }
    // A trailing delimiter gives no empty last piece ("a,b," gives "a" and "b"), while a leading
    // one gives an empty first piece.
    if (s < text.size()) emit(text.substr(s));
}

TextList SplitText(std::string_view text, std::string_view delimiter, std::optional<TextPos> maximum) {
    TextList out;
    SplitPieces(text, delimiter, maximum, [&out](std::string_view piece) { out.emplace_back(piece); });
    return out;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
    std::vector<std::string_view> out;
    // The views point into `text` and are valid only while it lives.
    SplitPieces(text, "\r\n", std::nullopt, [&out](std::string_view piece) { out.push_back(piece); });
    return out;
}

void ForEachLineView(std::string_view text, const std::function<void(std::string_view)>& emit) {
    SplitPieces(text, "\r\n", std::nullopt, emit);
}

GbkText RemoveAllSpaces(std::string_view text) {
    // Removes the ASCII space and the full-width space A1A1, and drops a lone lead byte at the
    // end.
    return MapCharacters(text, [](GbkText& out, Byte b1, Byte b2, bool wide) {
        if (!wide) {
            if (b1 != 0x20) out.push_back(static_cast<char>(b1));
        } else if (!(b1 == 0xA1 && b2 == 0xA1)) {
            out.push_back(static_cast<char>(b1));
            out.push_back(static_cast<char>(b2));
        }
    });
}

GbkText ToHalfWidth(std::string_view text) {
    return MapCharacters(text, [](GbkText& out, Byte b1, Byte b2, bool wide) {
        // Here the full-width space becomes an ASCII space and is kept.
        const Byte half = wide ? HalfWidthOf(b1, b2) : 0;
        if (!wide) {
            out.push_back(static_cast<char>(b1));
        } else if (half != 0) {
            out.push_back(static_cast<char>(half));
        } else {
            out.push_back(static_cast<char>(b1));
            out.push_back(static_cast<char>(b2));
        }
    });
}

void AppendHalfWidthInCase(GbkText& out, std::string_view text, LetterCase letters) {
    const Byte from = letters == LetterCase::Upper ? 'a' : 'A';
    const int shift = letters == LetterCase::Upper ? -0x20 : 0x20;
    const std::size_t start = out.size();
    // Each double-byte character yields one or two bytes and each one-byte character yields one,
    // so writing through `o` stays within the space reserved.
    out.resize(start + text.size()); // the result is never longer than the text
    char* o = out.data() + start;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        Byte b = At(text, i);
        if (IsLeadByte(b)) {
            if (i + 1 == size) break; // the half-width pass drops a lone lead byte
            const Byte b2 = At(text, i + 1);
            i += 2;
            b = HalfWidthOf(b, b2); // an ASCII byte, or 0
            if (b == 0) {
                *o++ = text[i - 2];
                *o++ = static_cast<char>(b2);
                continue;
            }
        } else {
            i += 1;
        }
        *o++ = static_cast<char>(b >= from && b <= from + 25 ? b + shift : b);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

GbkText ToUpperCase(std::string_view text) {
    return ShiftAsciiCase(text, 'a', 'z', -0x20);
}
GbkText ToLowerCase(std::string_view text) {
    return ShiftAsciiCase(text, 'A', 'Z', 0x20);
}

GbkText SyllableInitial(std::string_view character, int n) {
    if (character.size() < 2) return {};
    const int index = PinyinIndex(At(character, 0), At(character, 1));
    if (index < 0) return {};
    const PinyinTable& table = PinyinTable::Instance();
    // A reading number below 1 reads the first reading, and one past the character's count gives
    // the empty text.
    const int reading = std::max(n, 1);
    if (reading > table.ReadingCount(index)) return {};
    return GbkText(table.Reading(index, reading).initial);
}

GbkText JoinTexts(std::initializer_list<std::string_view> parts) {
    std::size_t total = 0;
    for (std::string_view part : parts)
        total += part.size();
    GbkText out;
    out.reserve(total);
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

GbkText IntToText(std::int32_t v) {
    return std::to_string(v);
}

GbkText ToHexText(std::int32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto u = static_cast<std::uint32_t>(v);
    GbkText out;
    // The do-while makes 0 give "0". Negative values print as their 32-bit two's complement: -1
    // gives "FFFFFFFF".
    do {
        out.insert(out.begin(), kDigits[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    return out;
}

bool EndsInLoneLeadByte(std::string_view text) {
    return EndsInLoneLeadByteFrom(text, 0);
}

std::optional<TextEnd> TextEndFinder::Feed(std::string_view bytes) {
    // Only the bytes from boundary_ on are scanned, and a found end is shifted back into offsets
    // of the whole buffer; `bytes` must be at least boundary_ long.
    const std::string_view fresh = bytes.substr(boundary_);
    const TextEnd end = FindTextEnd(fresh);
    if (end.length < fresh.size()) return TextEnd{boundary_ + end.length, boundary_ + end.stop};
    // A lone lead byte at the end pairs with the first byte of the next piece: scan it again then.
    boundary_ = bytes.size() - (EndsInLoneLeadByteFrom(bytes, boundary_) ? 1 : 0);
    return std::nullopt;
}

TextEnd FindTextEnd(std::string_view bytes) {
    const std::size_t n = bytes.size();
    // The common case, a text without either byte, needs no walk over the characters.
    if (!HoldsEitherByte(bytes, 0x00, 0x1A)) return {n, n};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < n;) {
        if (IsLeadByte(p[i])) {
            // Only a NUL trail ends the text; a lead byte followed by 0x1A is an ordinary
            // character. Example: "\xB0\x00" gives length 0 and stop 1.
            if (i + 1 < n && p[i + 1] == 0x00) return {i, i + 1};
            i += 2;
        } else if (p[i] == 0x00 || p[i] == 0x1A) {
            return {i, i};
        } else {
            ++i;
        }
    }
    return {n, n};
}

bool RejoinsAsItself(std::string_view item) {
    // FindText only counts a CR LF that starts on a boundary, so in "\xB0\r\n" the CR is a trail
    // byte and the item still rejoins as itself.
    return !EndsInLoneLeadByte(item) && FindText(item, "\r\n") == -1;
}

void AppendLine(GbkText& text, std::string_view line) {
    text.append(line).append(kLineEnd);
}

namespace {

// The total size is reserved first, and every line, the last included, gets CR LF; an empty list
// gives the empty text.
template <class Lines> GbkText JoinLinesOf(const Lines& lines) {
    std::size_t size = 0;
    for (std::string_view line : lines)
        size += line.size() + kLineEnd.size();
    GbkText text;
    text.reserve(size);
    for (std::string_view line : lines)
        AppendLine(text, line);
    return text;
}

} // namespace

GbkText JoinLines(const TextList& lines) {
    return JoinLinesOf(lines);
}

GbkText JoinLines(const PackedTexts& lines) {
    return JoinLinesOf(lines);
}

GbkText JoinLines(std::initializer_list<std::string_view> lines) {
    return JoinLinesOf(lines);
}

TextList RejoinLines(TextList items) {
    // When every item survives, the join and split are skipped. Otherwise the joined text ends in
    // CR LF, and SplitText yields no extra empty piece for it.
    if (std::all_of(items.begin(), items.end(), [](const GbkText& item) { return RejoinsAsItself(item); }))
        return items;
    return SplitText(JoinLines(items), kLineEnd);
}

ByteBuffer TextToBytes(std::string_view text) {
    return ByteBuffer(text);
}

GbkText BytesToText(const ByteBuffer& buffer) {
    // The text is cut at the first NUL; with no NUL, find gives npos and the whole buffer is kept.
    const std::size_t nul = buffer.find('\0');
    return buffer.substr(0, nul);
}

TextPos BytesLength(const ByteBuffer& buffer) {
    return static_cast<TextPos>(buffer.size());
}

ByteBuffer EmptyBytes(TextPos count) {
    // A count of zero or below gives the empty buffer.
    return count > 0 ? ByteBuffer(static_cast<std::size_t>(count), '\0') : ByteBuffer();
}

} // namespace zhidu
