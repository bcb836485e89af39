#pragma once

#include <cstddef>

namespace brx {

// Asks the kernel to back a large buffer that is about to be written with
// huge pages where it can: a buffer of tens of megabytes written page by
// page otherwise takes one page fault for every 4 KiB. Only the 2 MiB-aligned
// stretches inside the buffer are affected; a small buffer, or a kernel that
// declines, is left as it is. The buffer's contents and size do not change.
void preferHugePages(void* data, std::size_t size);

} // namespace brx
