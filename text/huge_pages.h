// Large arrays filled once from end to end are better in huge pages where the system gives them:
// with small pages every 4 KB of a first write is a page fault, which costs more than the writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/mman.h>

namespace zhidu {

// Asks for huge pages for the whole 2 MB pages inside [data, data + bytes), reserved but not yet
// written; only advice.
inline void AdviseHugePages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// `count` copies of `value` in `values`, in huge pages where the system gives them.
template <class T> void AssignInHugePages(std::vector<T>& values, std::size_t count, const T& value) {
    values.clear();
    values.reserve(count);
    AdviseHugePages(values.data(), values.capacity() * sizeof(T));
    values.assign(count, value);
}

} // namespace zhidu
