/*
 * Lowers this process's soft limit on open descriptors, then checks that raiseOpenFilesLimit()
 * returns the hard limit and puts it in force.
 */
#include "platform/OpenFilesLimit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace brx {
namespace {

TEST(OpenFilesLimit, TheSoftLimitRisesToTheHardOne) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    // A soft limit may not exceed the hard one, hence the minimum.
    low.rlim_cur = std::min<rlim_t>(before.rlim_max, 256);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    EXPECT_EQ(raiseOpenFilesLimit(), before.rlim_max);
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    setrlimit(RLIMIT_NOFILE, &before);
}

} // namespace
} // namespace brx
