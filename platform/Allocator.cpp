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

#include "platform/Allocator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace brx {

namespace {

__attribute__((constructor)) void setUpAllocator() { mallopt(M_MXFAST, 0); }

constexpr std::size_t kSmallest = std::size_t(8) << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// glibc's own top pad, which it keeps again once the room goes.
constexpr int kDefaultTopPad = 128 * 1024;
// Blocks that use up the present top: far below the smallest size the
// allocator ever maps on its own.
constexpr std::size_t kFiller = 32 * 1024;
// A top larger than this already has room; it is not used up first.
constexpr std::size_t kLargestTopUsedUp = std::size_t(64) << 20;

} // namespace

HeapRoom::HeapRoom(std::size_t bytes) {
    if (bytes < kSmallest || bytes > (std::size_t(1) << 40))
        return;
    // A heap that holds that much free already (a load after a load) has
    // its pages in place.
    const struct mallinfo2 heap = mallinfo2();
    if (heap.fordblks >= bytes / 2)
        return;
    // The top chunk of the main heap (what grows with brk) is used up with
    // small blocks, the pad raised first, so that the request that finds
    // it used up grows the heap by the whole pad at once.
    if (heap.keepcost > kLargestTopUsedUp)
        return;
    // Blocks come from free ones elsewhere that fit before the top: all of
    // them together are at most what is free.
    const std::size_t most = heap.fordblks / kFiller + 2;
    std::vector<void*> fillers;
    fillers.reserve(most);
    mallopt(M_TOP_PAD, int(std::min<std::size_t>(bytes, std::size_t(INT32_MAX) & ~(kHugePage - 1))));
    const char* before = static_cast<const char*>(::sbrk(0));
    const char* after = before;
    while (after == before && fillers.size() < most) {
        void* block = std::malloc(kFiller);
        if (!block)
            break;
        fillers.push_back(block);
        after = static_cast<const char*>(::sbrk(0));
    }
    if (after > before + bytes / 2) {
        const auto from = (reinterpret_cast<std::uintptr_t>(before) + kFiller + kHugePage) & ~(kHugePage - 1);
        const auto to = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
        if (to > from)
            made_ = ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
    }
    for (void* block : fillers)
        std::free(block);
    if (!made_)
        mallopt(M_TOP_PAD, kDefaultTopPad);
}

HeapRoom::~HeapRoom() {
    if (made_)
        mallopt(M_TOP_PAD, kDefaultTopPad);
}

} // namespace brx
