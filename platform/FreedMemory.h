#pragma once

// How the C library hands freed memory back to the system. By default glibc
// returns the free top of the heap past 128 KB and gives each block of
// 128 KB or more its own mapping, so a list of a few hundred cards worked
// out afresh on each change is unmapped and faulted in again every time.
// Kept within 64 MB of free heap, and mapped apart only past 32 MB, the
// memory is reused instead. Called once, first thing in main.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brx {

inline void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace brx
