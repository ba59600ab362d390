// Process services: the run directory, the random generator, the memory trim.
#pragma once

#include "text/gbk_text.h"

#include <cstdint>
#include <optional>

namespace zhidu {

// The folder the program keeps its record files in, without a trailing separator: the
// program's own folder when it may write there, otherwise the user's data folder for the
// program (the XDG data home, created when missing).
GbkText QueryRunDirectory();
// Makes QueryRunDirectory() the process's current directory; called once at start-up.
void EnterRunDirectory();

// The generator starts every run from the same fixed state.
void SeedRandom(std::optional<std::uint32_t> seed = std::nullopt);
// Negative bounds count as 0; swapped bounds are put in order; both bounds are included.
int RandomInRange(int minimum = 0, int maximum = 2147483647);

void TrimWorkingSet(std::int64_t minimumBytes, std::int64_t maximumBytes);

} // namespace zhidu
