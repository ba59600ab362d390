#include "text/byte_search.h"

#include <array>
#include <cstring>
#include <thread>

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
bool HasWideVectors() { return false; }
#endif

namespace {

#if defined(__x86_64__)
// The wide part of FindBytes, 32 places at a time: the first match from `i` on, npos when there
// is none up to where `i` is left.
__attribute__((target("avx2"))) std::size_t FindWide(std::string_view text, std::string_view sought, std::size_t& i) {
    const char* p = text.data();
    const std::size_t n = text.size();
    const std::size_t k = sought.size();
    const __m256i first = _mm256_set1_epi8(sought.front());
    const __m256i last = _mm256_set1_epi8(sought.back());
    for (; i + k + 31 <= n; i += 32) {
        const __m256i atFirst = _mm256_cmpeq_epi8(first, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
        const __m256i atLast =
            _mm256_cmpeq_epi8(last, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + k - 1)));
        for (auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(atFirst, atLast))); mask != 0;
             mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(p + at + 1, sought.data() + 1, k - 2) == 0) return at;
        }
    }
    return std::string_view::npos;
}

// The wide part of HoldsEitherByteHere; `i` is left where it stopped.
__attribute__((target("avx2"))) bool HoldsEitherByteWide(std::string_view text, char a, char b, std::size_t& i) {
    const char* p = text.data();
    const __m256i va = _mm256_set1_epi8(a);
    const __m256i vb = _mm256_set1_epi8(b);
    for (; i + 64 <= text.size(); i += 64) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(x, vb)),
                                            _mm256_or_si256(_mm256_cmpeq_epi8(y, va), _mm256_cmpeq_epi8(y, vb)));
        if (_mm256_movemask_epi8(any) != 0) return true;
    }
    return false;
}
#endif

bool HoldsEitherByteHere(std::string_view text, char a, char b) {
    const std::size_t n = text.size();
    std::size_t i = 0;
#if defined(__x86_64__)
    if (HasWideVectors() && HoldsEitherByteWide(text, a, b, i)) return true;
#endif
#if defined(__SSE2__)
    const char* p = text.data();
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    for (; i + 64 <= n; i += 64) {
        __m128i any = _mm_setzero_si128();
        for (std::size_t k = 0; k < 64; k += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k));
            any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)));
        }
        if (_mm_movemask_epi8(any) != 0) return true;
    }
#endif
    return text.find_first_of(std::string_view(std::array{a, b}.data(), 2), i) != std::string_view::npos;
}

} // namespace

// Candidates are the places where both the first and the last byte of the sought text match.
std::size_t FindBytes(std::string_view text, std::string_view sought, std::size_t from) {
    const std::size_t n = text.size();
    const std::size_t k = sought.size();
    if (from > n || n - from < k) return std::string_view::npos;
    if (k < 2) return text.find(sought, from);
    std::size_t i = from;
#if defined(__x86_64__)
    if (HasWideVectors()) {
        if (const std::size_t at = FindWide(text, sought, i); at != std::string_view::npos) return at;
    }
#endif
#if defined(__SSE2__)
    const char* p = text.data();
    const __m128i first = _mm_set1_epi8(sought.front());
    const __m128i last = _mm_set1_epi8(sought.back());
    for (; i + k + 15 <= n; i += 16) {
        const __m128i atFirst = _mm_cmpeq_epi8(first, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        const __m128i atLast =
            _mm_cmpeq_epi8(last, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k - 1)));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(atFirst, atLast))); mask != 0;
             mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(p + at + 1, sought.data() + 1, k - 2) == 0) return at;
        }
    }
#endif
    return text.find(sought, i);
}

bool HoldsEitherByte(std::string_view text, char a, char b) {
    // A large text is read at memory speed, and two cores read faster than one.
    if (text.size() < (std::size_t{8} << 20) || std::thread::hardware_concurrency() < 2) {
        return HoldsEitherByteHere(text, a, b);
    }
    const std::size_t half = text.size() / 2;
    bool inSecondHalf = false;
    std::thread worker([&] { inSecondHalf = HoldsEitherByteHere(text.substr(half), a, b); });
    const bool inFirstHalf = HoldsEitherByteHere(text.substr(0, half), a, b);
    worker.join();
    return inFirstHalf || inSecondHalf;
}

} // namespace zhidu
