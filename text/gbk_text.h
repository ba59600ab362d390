// GBK byte-string operations. Every text is a std::string of GBK bytes; positions and lengths
// count bytes and positions are 1-based. A byte from 0x80 up is a lead byte: with the byte after it
// (whatever its value) it forms one double-byte character. Operations that work character by
// character find boundaries by scanning forward from the first byte of their range.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zhidu {

class PackedTexts;

using GbkText = std::string;
// Addressed 1..size by the program's logic; stored 0-based.
using TextList = std::vector<GbkText>;
// A counted byte array that may hold NUL bytes.
using ByteBuffer = std::string;
// Byte positions and lengths; wide enough for any file the program reads.
using TextPos = std::int64_t;

inline constexpr bool IsLeadByte(unsigned char b) {
    return b >= 0x80;
}

// Whether byte `q` of `text` starts a character, given that byte `from` (at most `q`) does. Found
// by looking back: the byte after one below 0x80 (a one-byte character or a trail byte) starts a
// character, and from there the bytes of 0x80 or more pair up.
inline bool StartsCharacter(std::string_view text, std::size_t q, std::size_t from = 0) {
    std::size_t runStart = q;
    while (runStart > from && IsLeadByte(static_cast<unsigned char>(text[runStart - 1])))
        --runStart;
    return (q - runStart) % 2 == 0;
}

// StartsCharacter for positions asked in increasing order: each byte is looked at about once,
// where looking back from every position could walk a long run of double-byte characters again
// and again.
class CharacterStarts {
  public:
    explicit CharacterStarts(std::string_view text) : text_(text) {}
    bool At(std::size_t q) {
        if (q < boundary_) return StartsCharacter(text_, q);
        const bool starts = StartsCharacter(text_, q, boundary_);
        boundary_ = starts ? q : q + 1; // a byte that starts no character ends one
        return starts;
    }

  private:
    std::string_view text_;
    std::size_t boundary_ = 0;
};

TextPos TextLength(std::string_view text);

// 1-based position of the first match at or after `start` that begins on a character boundary,
// or -1. An empty `sought` gives 1 when the scan range is not empty.
TextPos FindText(std::string_view text, std::string_view sought, TextPos start = 1, bool ignoreCase = false);

// Byte cuts: they may split a double-byte character.
GbkText TextLeft(std::string_view text, TextPos n);
GbkText TextMid(std::string_view text, TextPos start, TextPos n);

// The byte at `position` as a signed 8-bit value; 0 outside the text.
int CharCode(std::string_view text, TextPos position = 1);

GbkText ReplaceAt(std::string_view text, TextPos start, TextPos length, std::string_view replacement = {});

// A negative count means every occurrence, like an omitted one.
GbkText ReplaceSubtext(std::string_view text, std::string_view sought, std::string_view replacement = {},
                       TextPos start = 1, TextPos count = -1, bool caseSensitive = true);

// An omitted maximum means no limit; a negative one counts as 0.
TextList SplitText(std::string_view text, std::string_view delimiter = ",",
                   std::optional<TextPos> maximum = std::nullopt);

// Views into `text` of the pieces SplitText(text, "\r\n") gives, without copying them.
std::vector<std::string_view> SplitLineViews(std::string_view text);
// Calls emit(view) for each of those pieces in order, without a list of them.
void ForEachLineView(std::string_view text, const std::function<void(std::string_view)>& emit);

GbkText RemoveAllSpaces(std::string_view text);
GbkText ToHalfWidth(std::string_view text);
GbkText ToUpperCase(std::string_view text);
GbkText ToLowerCase(std::string_view text);
enum class LetterCase { Upper, Lower };
// Appends ToUpperCase(ToHalfWidth(text)), or ToLowerCase, to `out` without intermediate texts.
void AppendHalfWidthInCase(GbkText& out, std::string_view text, LetterCase letters);

// Initial part of reading `n` (1-based) of the GB2312 Chinese character at the start of
// `character`, or the empty text.
GbkText SyllableInitial(std::string_view character, int n = 1);

GbkText JoinTexts(std::initializer_list<std::string_view> parts);
GbkText IntToText(std::int32_t v);
GbkText ToHexText(std::int32_t v);

// Where a text read from a file ends: before the first NUL or 0x1A byte that starts a character,
// or before a lead byte whose trail is NUL. `length` is the text's length; `stop` is where reading
// leaves the position (past that lead byte in the second case).
struct TextEnd {
    std::size_t length;
    std::size_t stop;
};
TextEnd FindTextEnd(std::string_view bytes);

// FindTextEnd over bytes that arrive in pieces, each byte looked at once: a long text read piece by
// piece costs no more than one scan of it.
class TextEndFinder {
  public:
    // `bytes` is everything so far, the earlier bytes unchanged; the end once it lies within them.
    std::optional<TextEnd> Feed(std::string_view bytes);
    // The first `n` bytes were dropped from the front; they lay before where the scan stands.
    void Dropped(std::size_t n) { boundary_ -= n; }

  private:
    std::size_t boundary_ = 0; // a character starts here, and the text does not end before it
};

// Whether the character scan of `text` ends on a lead byte with no byte after it.
bool EndsInLoneLeadByte(std::string_view text);

// The line end of every file the program writes.
inline constexpr std::string_view kLineEnd = "\r\n";
// Appends `line` and CR LF to `text`.
void AppendLine(GbkText& text, std::string_view line);
// Each of `lines` followed by CR LF, as a bank file holds them.
GbkText JoinLines(const TextList& lines);
GbkText JoinLines(const PackedTexts& lines);
GbkText JoinLines(std::initializer_list<std::string_view> lines);

// The list that results from joining `items`, each followed by CR LF, and splitting the joined
// text at CR LF again: the same items unless one ends in a lone lead byte (which swallows the CR)
// or holds a CR LF of its own.
TextList RejoinLines(TextList items);
// Whether an item comes out of that as itself, whatever the other items: it neither ends in a lone
// lead byte nor holds a CR LF.
bool RejoinsAsItself(std::string_view item);

ByteBuffer TextToBytes(std::string_view text);
GbkText BytesToText(const ByteBuffer& buffer);
TextPos BytesLength(const ByteBuffer& buffer);
ByteBuffer EmptyBytes(TextPos count);

} // namespace zhidu
