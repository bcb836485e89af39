#include "platform/Allocator.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brx {
namespace {

const char* heapEnd() { return static_cast<const char*>(::sbrk(0)); }

// A room holds the small blocks made while it lives without the heap
// growing again, and once it goes the room left over is handed back.
TEST(HeapRoom, SmallBlocksFitInTheRoomAndTheRestIsHandedBack) {
    constexpr std::size_t room = std::size_t(192) << 20;
    const char* start = heapEnd();
    std::vector<void*> blocks;
    const char* grown = nullptr;
    {
        HeapRoom made(room);
        ASSERT_TRUE(made.made());
        grown = heapEnd();
        EXPECT_GE(grown - start, std::ptrdiff_t(room / 2));
        // 48 MiB in blocks of 4 KiB.
        for (int i = 0; i < 12 * 1024; ++i)
            blocks.push_back(std::malloc(4096));
        EXPECT_EQ(heapEnd(), grown);
    }
    for (void* block : blocks)
        std::free(block);
    // A large free after the room went lets the allocator trim its top to
    // what it keeps at most on its own (its trim threshold, 64 MiB at most).
    std::free(std::malloc(100 * 1024));
    EXPECT_LT(heapEnd() - start, std::ptrdiff_t(72) << 20);
}

// A few free blocks elsewhere in the heap (what earlier work left), far
// from the room asked, do not keep the room from being made: the blocks
// that use up the top take them first.
TEST(HeapRoom, AFewFreeBlocksElsewhereStillGetTheRoom) {
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i)
        blocks.push_back(std::malloc(64 * 1024));
    // Every other one freed: 8 MiB free in holes that cannot merge.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        std::free(std::exchange(blocks[i], nullptr));
    {
        HeapRoom made(std::size_t(96) << 20);
        EXPECT_TRUE(made.made());
    }
    for (void* block : blocks)
        std::free(block);
}

// Free blocks the heap already holds (a load after a load) are used as
// they are: no room is made beside them.
TEST(HeapRoom, AHeapHoldingFreeRoomIsLeftAlone) {
    std::vector<void*> blocks;
    for (int i = 0; i < 4096; ++i)
        blocks.push_back(std::malloc(16 * 1024));
    // Every other one freed: 32 MiB free in blocks that cannot merge.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        std::free(std::exchange(blocks[i], nullptr));
    const char* start = heapEnd();
    {
        HeapRoom none(std::size_t(48) << 20);
        EXPECT_FALSE(none.made());
        EXPECT_EQ(heapEnd(), start);
    }
    for (void* block : blocks)
        std::free(block);
}

TEST(HeapRoom, ASmallRequestLeavesTheHeapAlone) {
    const char* start = heapEnd();
    HeapRoom none(std::size_t(1) << 20);
    EXPECT_FALSE(none.made());
    EXPECT_EQ(heapEnd(), start);
}

} // namespace
} // namespace brx
