#include "foundation/LargeBuffer.h"

#include <cstdint>
#include <sys/mman.h>

namespace brx {

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
} // namespace

void preferHugePages(void* data, std::size_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end <= first)
        return;
    // Advice only: a refusal leaves ordinary pages, which work the same.
    (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace brx
