// Process services: the random generator and the memory trim.
#pragma once

#include <cstdint>
#include <optional>

namespace zhidu {

// The generator starts every run from the same fixed state.
void SeedRandom(std::optional<std::uint32_t> seed = std::nullopt);
// Negative bounds count as 0; swapped bounds are put in order; both bounds are included.
int RandomInRange(int minimum = 0, int maximum = 2147483647);

void TrimWorkingSet(std::int64_t minimumBytes, std::int64_t maximumBytes);

} // namespace zhidu
