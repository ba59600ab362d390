// The check every fuzz target makes of a promise: on a broken one it names the target's line, for
// the report of a finding, and aborts.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zhidu {

inline void FuzzCheck(bool ok, const char* file, int line) {
    if (ok) return;
    std::fprintf(stderr, "broken promise at line %d of %s\n", line, file);
    std::abort();
}

} // namespace zhidu

// A macro, so that the file named is the target's.
#define FUZZ_CHECK(ok) ::zhidu::FuzzCheck((ok), __FILE__, __LINE__)
