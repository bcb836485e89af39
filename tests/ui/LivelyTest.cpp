/*
 * Steps a fake clock through stretches of 16 to check when Lively turns on, runs out and starts
 * afresh; time passes only through advance(), so nothing waits.
 */
#include "tests/support/FakeClock.h"
#include "ui/Lively.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

struct LivelyTest : ::testing::Test {
    // Declared before lively, so it is destroyed after the object that reads it.
    test::FakeClock clock;
    Lively lively;
    LivelyTest() {
        lively.setClock(clock);
        lively.setLength(16);
    }
};

TEST_F(LivelyTest, OnForTheLengthOfAStretchThatBeginsInUse) {
    lively.setInUse(true);
    lively.begin();
    EXPECT_TRUE(lively.lively());
    clock.advance(15.9);
    EXPECT_TRUE(lively.lively());
    // 15.9 + 0.1 reaches the length exactly, and the end no longer counts as on.
    clock.advance(0.1);
    EXPECT_FALSE(lively.lively());
    clock.advance(100);
    EXPECT_FALSE(lively.lively()); // rests until the window leaves use and comes back
    lively.setInUse(false);
    lively.setInUse(true);
    EXPECT_TRUE(lively.lively());
}

TEST_F(LivelyTest, NeverOnOutOfUseOrUnderReducedMotion) {
    lively.begin();
    EXPECT_FALSE(lively.lively());
    lively.setReduceMotion(true);
    lively.setInUse(true);
    EXPECT_FALSE(lively.lively());
    lively.setReduceMotion(false);
    EXPECT_TRUE(lively.lively());
    // Leaving use stops it at once; the old wait does not touch the new stretch.
    clock.advance(10);
    lively.setInUse(false);
    EXPECT_FALSE(lively.lively());
    lively.setInUse(true);
    clock.advance(6);
    // 10 + 6 would have ended the old stretch; the new one is only 6 in.
    EXPECT_TRUE(lively.lively());
    clock.advance(10);
    EXPECT_FALSE(lively.lively());
}

TEST_F(LivelyTest, ANewTriggerRestartsTheLength) {
    lively.setInUse(true);
    lively.begin();
    clock.advance(10);
    lively.setTrigger(2);
    EXPECT_TRUE(lively.lively());
    clock.advance(10);
    EXPECT_TRUE(lively.lively());
    clock.advance(6);
    // 16 after the new trigger, 26 after begin().
    EXPECT_FALSE(lively.lively());
}

} // namespace
} // namespace brx
