#include "search/initials_lines.h"

#include "text/entry_format.h"
#include "text/half_width.h"
#include "text/pinyin_table.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zhidu {
namespace {

using Byte = unsigned char;

// The longest text searched this way: the matcher keeps its two tests in one 64-bit word.
constexpr std::size_t kLongestInitials = 31;

// What a character is to the two tests. The pinyin key skips every character without a reading;
// the standard form drops the spaces and breaks a run of letters at any other character.
enum Kind : Byte {
    kOtherKind = 0,
    kInitialA = 1,     // 1 to 26: a Chinese character whose initial is 'A' + kind - kInitialA
    kLetterA = 27,     // 27 to 52: a character whose standard form is the letter 'A' + kind - kLetterA
    kDroppedKind = 53, // a space of either width
    kEqualsKind = 54,  // an equals sign of either width: the line may hold a quoted pair
    kLineEndKind = 55, // CR followed by LF, as a character
    kKindCount = 56,
};

// The kind of every character by its first two bytes: a one-byte character's kind depends on its
// byte alone, except for CR before LF. Indexed by the two bytes read as a little-endian number.
class CharacterKinds {
  public:
    static const CharacterKinds& Instance() {
        static const CharacterKinds kinds;
        return kinds;
    }
    Byte At(const Byte* p) const { return kinds_[static_cast<std::size_t>(p[0] | p[1] << 8)]; }
    Byte OfLastByte(Byte b) const { return kinds_[b]; }

  private:
    CharacterKinds() {
        const PinyinTable& table = PinyinTable::Instance();
        for (int b1 = 0; b1 <= 0xFF; ++b1) {
            for (int b2 = 0; b2 <= 0xFF; ++b2)
                kinds_[static_cast<std::size_t>(b1 | b2 << 8)] = KindOf(table, Byte(b1), Byte(b2));
        }
        kinds_['\r' | '\n' << 8] = kLineEndKind;
    }

    static Byte KindOf(const PinyinTable& table, Byte b1, Byte b2) {
        if (!IsLeadByte(b1)) return OneByteKind(b1);
        if (const char initial = table.FirstLetter(b1, b2)) {
            if (initial < 'A' || initial > 'Z') std::abort(); // a broken table is a build fault
            return Byte(kInitialA + (initial - 'A'));
        }
        if (const Byte half = HalfWidthOf(b1, b2)) return OneByteKind(half);
        return kOtherKind;
    }

    static Byte OneByteKind(Byte b) {
        if (b >= 'a' && b <= 'z') return Byte(kLetterA + (b - 'a'));
        if (b >= 'A' && b <= 'Z') return Byte(kLetterA + (b - 'A'));
        if (b == static_cast<Byte>(kSpace)) return kDroppedKind;
        if (b == static_cast<Byte>(kEquals)) return kEqualsKind;
        return kOtherKind;
    }

    std::array<Byte, 0x10000> kinds_{};
};

// A bit-parallel matcher of `s` (shift-and) for both tests in one word: bit j of the low half is
// set when the last j + 1 characters with a reading have the initials s[0..j], bit 32 + j when the
// last j + 1 characters of the standard form spell s[0..j]; bit 63 stays set once an equals sign
// has been seen.
class Matcher {
  public:
    static constexpr std::uint64_t kQuoted = std::uint64_t{1} << 63;

    explicit Matcher(std::string_view s)
        : initialsFound_(std::uint64_t{1} << (s.size() - 1)), lettersFound_(initialsFound_ << 32) {
        const std::uint64_t initials = (std::uint64_t{1} << s.size()) - 1;
        const std::uint64_t letters = initials << 32;
        for (std::size_t j = 0; j < s.size(); ++j) {
            const int letter = s[j] - 'A';
            moves_[static_cast<std::size_t>(kInitialA + letter)].step |= std::uint64_t{1} << j;
            moves_[static_cast<std::size_t>(kLetterA + letter)].step |= std::uint64_t{1} << (32 + j);
        }
        moves_[kEqualsKind].step = kQuoted;
        for (std::size_t kind = 0; kind < kKindCount; ++kind) {
            const bool initial = kind >= kInitialA && kind < kLetterA;
            moves_[kind].keep = kQuoted | (initial ? 0 : initials) | (kind == kDroppedKind ? letters : 0);
            moves_[kind].start = moves_[kind].step & kStarts;
        }
    }

    // Grouped so that the state waits on three operations per character rather than four.
    std::uint64_t Next(std::uint64_t state, Byte kind) const {
        const Move& move = moves_[kind];
        return ((state & move.keep) | move.start) | ((state << 1) & move.step);
    }
    bool InitialsFound(std::uint64_t seen) const { return (seen & initialsFound_) != 0; }
    bool LettersFound(std::uint64_t seen) const { return (seen & lettersFound_) != 0; }

  private:
    static constexpr std::uint64_t kStarts = 1 | std::uint64_t{1} << 32 | kQuoted;
    // What a character of one kind does to the state: the bits it carries on, those it keeps, and
    // those it starts.
    struct alignas(32) Move {
        std::uint64_t step = 0;
        std::uint64_t keep = 0;
        std::uint64_t start = 0;
    };
    std::array<Move, kKindCount> moves_{};
    std::uint64_t initialsFound_;
    std::uint64_t lettersFound_;
};

// Of the 64 bytes at `p` (and the byte after them): bit j of `high` set where byte j is 0x80 or
// above, bit j of `crBeforeLf` where byte j is CR and the byte after it LF.
struct BlockBits {
    std::uint64_t high = 0;
    std::uint64_t crBeforeLf = 0;
};

BlockBits BitsOf(const Byte* p) {
    BlockBits bits;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int k = 0; k < 4; ++k) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 1));
        const __m128i ends = _mm_and_si128(_mm_cmpeq_epi8(here, cr), _mm_cmpeq_epi8(next, lf));
        bits.high |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(here))} << (16 * k);
        bits.crBeforeLf |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(ends))} << (16 * k);
    }
#else
    for (int j = 0; j < 64; ++j) {
        bits.high |= std::uint64_t{p[j] >> 7} << j;
        bits.crBeforeLf |= std::uint64_t{p[j] == '\r' && p[j + 1] == '\n'} << j;
    }
#endif
    return bits;
}

// The trail bytes among 64 bytes whose bytes from 0x80 up are `high`: a byte from 0x80 up that is
// not a trail byte leads the next one. `carry` says whether the first byte is a trail byte, and
// says on return whether the byte after the last one is. In a run of such bytes the leads are
// every other byte from the run's first that is not a trail byte; adding the runs that begin on
// odd bits to the runs flips them, which tells runs by the parity of their start without a loop.
std::uint64_t TrailBytes(std::uint64_t high, std::uint64_t& carry) {
    constexpr std::uint64_t kEvenBits = 0x5555555555555555;
    high &= ~carry;
    const std::uint64_t follows = high << 1 | carry;
    const std::uint64_t oddStarts = high & ~kEvenBits & ~follows;
    std::uint64_t evenRuns = 0;
    carry = __builtin_add_overflow(oddStarts, high, &evenRuns) ? 1 : 0;
    return (kEvenBits ^ (evenRuns << 1)) & follows;
}

// Hands a finished line's hits over.
class LineHits {
  public:
    LineHits(std::string_view lines, const Matcher& matcher, const LinesSearch& lineByLine,
             const HitSink& emit)
        : lines_(lines), matcher_(matcher), lineByLine_(lineByLine), emit_(emit) {}

    // The line [begin, end), through whose characters the matcher has seen `seen`.
    void Finish(std::size_t begin, std::size_t end, std::uint64_t seen) {
        const std::string_view line = lines_.substr(begin, end - begin);
        if ((seen & Matcher::kQuoted) != 0) {
            lineByLine_(line, emit_);
            return;
        }
        const int times = matcher_.InitialsFound(seen) + matcher_.LettersFound(seen);
        if (times == 0) return;
        AssignStandardForm(standard_, line);
        for (int t = 0; t < times; ++t)
            emit_(standard_);
    }

  private:
    std::string_view lines_;
    const Matcher& matcher_;
    const LinesSearch& lineByLine_;
    const HitSink& emit_;
    GbkText standard_;
};

} // namespace

bool IsInitialsQuery(std::string_view s) {
    if (s.empty() || s.size() > kLongestInitials) return false;
    for (const char c : s) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// Lines end at a CR LF that starts a character, as the line split finds them. The characters and
// line ends of 64 bytes at a time are found at once, so that finding the next character never waits
// for the last.
// The matcher's state stays in locals: the loop runs once per character.
void SearchInitialsLines(std::string_view lines, std::string_view s, const LinesSearch& lineByLine,
                         const HitSink& emit) {
    const CharacterKinds& kinds = CharacterKinds::Instance();
    const Matcher matcher(s);
    LineHits hits(lines, matcher, lineByLine, emit);
    const auto* p = reinterpret_cast<const Byte*>(lines.data());
    const std::size_t n = lines.size();
    std::uint64_t state = 0;
    std::uint64_t seen = 0;
    std::size_t lineStart = 0;
    const auto take = [&](std::size_t at, Byte kind) {
        if (kind == kLineEndKind) {
            hits.Finish(lineStart, at, seen);
            state = seen = 0;
            lineStart = at + 2;
            return;
        }
        state = matcher.Next(state, kind);
        seen |= state;
    };
    // A block's characters up to its next line end, then that line's end, and so on; the LF after
    // a line end counts as a character of the next line, which it leaves as it was.
    const auto takeBlock = [&](std::size_t base, std::uint64_t starts) {
        for (; starts != 0; starts &= starts - 1) {
            const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(starts));
            state = matcher.Next(state, kinds.At(p + at));
            seen |= state;
        }
    };
    std::size_t base = 0;
    std::uint64_t carry = 0;
    for (; base + 64 < n; base += 64) {
        const BlockBits bits = BitsOf(p + base);
        std::uint64_t starts = ~TrailBytes(bits.high, carry);
        for (std::uint64_t ends = starts & bits.crBeforeLf; ends != 0; ends &= ends - 1) {
            const std::uint64_t end = ends & -ends;
            takeBlock(base, starts & (end - 1));
            starts &= ~((end - 1) | end);
            take(base + static_cast<std::size_t>(__builtin_ctzll(end)), kLineEndKind);
        }
        takeBlock(base, starts);
    }
    std::size_t i = base + carry;
    for (; i + 1 < n; i += 1 + (p[i] >> 7))
        take(i, kinds.At(p + i));
    // A lone lead byte at the end has no reading and no standard form.
    if (i + 1 == n && !IsLeadByte(p[i])) take(i, kinds.OfLastByte(p[i]));
    if (lineStart < n) hits.Finish(lineStart, n, seen);
}

} // namespace zhidu
