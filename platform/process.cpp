#include "platform/process.h"

#include <chrono>

#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zhidu {
namespace {

// PCG32 (O'Neill): a 64-bit linear congruential state with a permuted 32-bit output.
struct Pcg32 {
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state = 0x853C49E6748FEA9BULL;

    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * kMultiplier + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rot = static_cast<std::uint32_t>(old >> 59);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }

    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
};

// One generator per process, from the same fixed state at every start.
Pcg32& Generator() {
    static Pcg32 generator;
    return generator;
}

std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

void SeedRandom(std::optional<std::uint32_t> seed) {
    if (seed) {
        Generator().Seed(*seed);
        return;
    }
    // A monotonic millisecond clock mixed with a counter: two seedings in the same millisecond
    // still give different states.
    static std::uint64_t seedings = 0;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    Generator().Seed(SplitMix64(static_cast<std::uint64_t>(ms) ^ SplitMix64(++seedings)));
}

int RandomInRange(int minimum, int maximum) {
    if (minimum < 0) minimum = 0;
    if (maximum < 0) maximum = 0;
    if (minimum > maximum) std::swap(minimum, maximum);
    if (minimum == maximum) return minimum;
    // At most 2^31 values; draws below the threshold are redrawn, so every value is equally likely.
    const std::uint32_t range = static_cast<std::uint32_t>(maximum - minimum) + 1U;
    const std::uint32_t threshold = (0U - range) % range;
    std::uint32_t r = Generator().Next();
    while (r < threshold)
        r = Generator().Next();
    return minimum + static_cast<int>(r % range);
}

void TrimWorkingSet(std::int64_t /*minimumBytes*/, std::int64_t /*maximumBytes*/) {
    // Linux has no working-set limits to set, and nothing depends on the effect. The nearest thing,
    // glibc's malloc_trim, walks every free block of the heap: after a large bank was edited it
    // blocks the window for half a second and more, and the timer calls this every second. The
    // allocator already hands the top of the heap and every large block back by itself.
}

void UseLargePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLarge = std::uintptr_t{1} << 21;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void MergeFreedBlocksAtOnce() {
#ifdef __GLIBC__
    // glibc's "fast bins" are what keeps small blocks unmerged; 0 turns them off.
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace zhidu
