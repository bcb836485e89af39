// How the C library's allocator is set for this program, once, as the core
// library loads (before main, for the program, its tests and benchmarks).
//
// The state file and the mail decoders make hundreds of thousands of small
// strings and free as many temporaries. With glibc's fast bins every free of
// a small block is deferred, and the next larger request walks and merges all
// of them (malloc_consolidate), which took a third of reading the state and
// half of freeing it. Without fast bins a freed block is merged as it is
// freed (the per-thread cache still takes the hottest sizes): reading 5,000
// full cards takes two thirds of the time and freeing them under half.

#include <malloc.h>

namespace brx {

namespace {

__attribute__((constructor)) void setUpAllocator() { mallopt(M_MXFAST, 0); }

} // namespace

} // namespace brx
