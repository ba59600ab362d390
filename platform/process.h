// Process services: the random generator, the memory trim, a hint for large tables, and the
// allocator setting of the window program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zhidu {

// The generator starts every run from the same fixed state.
void SeedRandom(std::optional<std::uint32_t> seed = std::nullopt);
// Negative bounds count as 0; swapped bounds are put in order; both bounds are included.
int RandomInRange(int minimum = 0, int maximum = 2147483647);

void TrimWorkingSet(std::int64_t minimumBytes, std::int64_t maximumBytes);

// Asks for large pages for a table of many megabytes that is read at random: fewer page faults
// and fewer misses of the address cache. Only a hint; nothing changes where it is not taken.
void UseLargePages(const void* data, std::size_t bytes);

// Has the allocator merge a freed small block at once instead of keeping it for a later merge of
// all of them. After a list of a million items is freed, that later merge takes some hundreds of
// milliseconds under the lock of the blocks' arena; a worker thread that runs it stops the window
// thread for as long whenever the window needs that arena. Called once, at the start of the window
// program; the command-line tool, which has no window, keeps the default.
void MergeFreedBlocksAtOnce();

} // namespace zhidu
