#include "text/byte_search.h"

#include "text/entry_format.h"
#include "text/work_parts.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zhidu {

#if defined(__x86_64__)
bool HasWideVectors() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#else
bool HasWideVectors() {
    return false;
}
#endif

namespace {

#if defined(__x86_64__)
// The vector loops come from one source, built once for each width. A template cannot do it: the
// wide copy must be compiled for AVX2, and a function template has one processor target for all
// its instances, so each copy is built in a namespace of its own under its own target.
namespace narrow {
using V = __m128i;
constexpr std::size_t kWidth = 16;
inline V Zero() {
    return _mm_setzero_si128();
}
inline V Load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline V Splat(char c) {
    return _mm_set1_epi8(c);
}
inline V Equal(V a, V b) {
    return _mm_cmpeq_epi8(a, b);
}
inline V And(V a, V b) {
    return _mm_and_si128(a, b);
}
inline V Or(V a, V b) {
    return _mm_or_si128(a, b);
}
inline unsigned Mask(V a) {
    return static_cast<unsigned>(_mm_movemask_epi8(a));
}
#include "text/byte_search_loops.inc"
} // namespace narrow

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace wide {
using V = __m256i;
constexpr std::size_t kWidth = 32;
inline V Zero() {
    return _mm256_setzero_si256();
}
inline V Load(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline V Splat(char c) {
    return _mm256_set1_epi8(c);
}
inline V Equal(V a, V b) {
    return _mm256_cmpeq_epi8(a, b);
}
inline V And(V a, V b) {
    return _mm256_and_si256(a, b);
}
inline V Or(V a, V b) {
    return _mm256_or_si256(a, b);
}
inline unsigned Mask(V a) {
    return static_cast<unsigned>(_mm256_movemask_epi8(a));
}
#include "text/byte_search_loops.inc"
} // namespace wide
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

// Texts below this size are scanned on one core: the scan runs at memory speed, and a second
// core's share of a smaller text saves less than starting its thread costs.
constexpr std::size_t kScanSplitBytes = std::size_t{8} << 20;

bool HoldsEitherByteHere(std::string_view text, char a, char b) {
    std::size_t i = 0;
#if defined(__x86_64__)
    if (HasWideVectors() && wide::HoldsEitherByteFrom(text, a, b, i)) return true;
    if (narrow::HoldsEitherByteFrom(text, a, b, i)) return true;
#endif
    return text.find_first_of(std::string_view(std::array{a, b}.data(), 2), i) != std::string_view::npos;
}

} // namespace

std::size_t FindBytes(std::string_view text, std::string_view sought, std::size_t from) {
    const std::size_t n = text.size();
    const std::size_t k = sought.size();
    if (from > n || n - from < k) return std::string_view::npos;
    if (k < 2) return text.find(sought, from);
    std::size_t i = from;
#if defined(__x86_64__)
    if (HasWideVectors()) {
        if (const std::size_t at = wide::FindFrom(text, sought, i); at != std::string_view::npos) return at;
    }
    if (const std::size_t at = narrow::FindFrom(text, sought, i); at != std::string_view::npos) return at;
#endif
    return text.find(sought, i);
}

bool HoldsEitherByte(std::string_view text, char a, char b) {
    const std::size_t parts = PartsFor(text.size(), kScanSplitBytes, 2);
    if (parts == 1) return HoldsEitherByteHere(text, a, b);
    std::array<bool, 2> holds{};
    RunInParts(parts, [&](std::size_t part) {
        const std::size_t begin = text.size() * part / parts;
        const std::size_t end = text.size() * (part + 1) / parts;
        holds[part] = HoldsEitherByteHere(text.substr(begin, end - begin), a, b);
    });
    return holds[0] || holds[1];
}

bool HoldsSpaceOrEquals(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    CharacterStarts starts(text);
    std::size_t i = 0;
#if defined(__x86_64__)
    if (HasWideVectors() && wide::HoldsSpaceOrEqualsFrom(text, i, starts)) return true;
    if (narrow::HoldsSpaceOrEqualsFrom(text, i, starts)) return true;
#endif
    auto pairAt = [&](std::size_t at, std::string_view pair) {
        return p[at] == static_cast<unsigned char>(pair[0]) &&
               p[at + 1] == static_cast<unsigned char>(pair[1]) && starts.At(at);
    };
    for (; i < n; ++i) {
        if (p[i] == kSpace || p[i] == kEquals) return true;
        if (i + 1 < n && (pairAt(i, kFullWidthSpace) || pairAt(i, kFullWidthEquals))) return true;
    }
    return false;
}

} // namespace zhidu
