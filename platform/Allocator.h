#pragma once

#include <cstddef>

namespace brx {

// Room at the top of the main heap for about `bytes` of blocks about to be
// made on this thread (a large file's decoded contents), in one stretch the
// kernel backs with huge pages where it can: the blocks then cost a page
// fault every 2 MiB instead of every 4 KiB. While it lives, the allocator
// keeps that much free room at the top instead of handing it back; once it
// goes, what is left over is handed back as usual. Requests below a few
// megabytes, or a heap it cannot grow that way, are left alone. Once a room
// was made the allocator's thresholds for mapping and handing back large
// blocks stay where they stood (glibc stops adapting them).
class HeapRoom {
public:
    explicit HeapRoom(std::size_t bytes);
    ~HeapRoom();
    HeapRoom(const HeapRoom&) = delete;
    HeapRoom& operator=(const HeapRoom&) = delete;

    // Whether the room was made.
    bool made() const { return made_; }

private:
    bool made_ = false;
};

} // namespace brx
