// The running system's clock: its waits on the continuous clock.
#include "foundation/Clock.h"
#include "platform/LocalListener.h"

#include "tests/support/Async.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx {
namespace {

// Many waits share one descriptor, and a wait whose context goes lets go of
// its callback at once, long before it falls due.
TEST(SystemClock, WaitsCostNoDescriptorEachAndGoWithTheirContext) {
    Clock& clock = Clock::system();
    QObject first;
    bool warmed = false;
    clock.callAfter(0, &first, [&] { warmed = true; });
    ASSERT_TRUE(test::spinUntil([&] { return warmed; }));
    const int before = openDescriptors().value_or(-1);
    ASSERT_GT(before, 0);

    const auto held = std::make_shared<int>(0);
    auto context = std::make_unique<QObject>();
    for (int i = 0; i < 500; ++i) clock.callAfter(3600, context.get(), [held] {});
    EXPECT_EQ(held.use_count(), 501);
    EXPECT_EQ(openDescriptors(), before);
    context.reset();
    EXPECT_EQ(held.use_count(), 1);
}

// Waits end in the order they fall due, a wait made by one that ends takes
// its place among them, and one whose context an earlier wait deleted never
// ends.
TEST(SystemClock, WaitsEndInTheOrderTheyFallDue) {
    Clock& clock = Clock::system();
    QObject context;
    auto dropped = std::make_unique<QObject>();
    std::vector<int> ended;
    clock.callAfter(0.06, &context, [&] { ended.push_back(3); });
    clock.callAfter(0.02, &context, [&] {
        ended.push_back(1);
        dropped.reset();
        clock.callAfter(0.01, &context, [&] { ended.push_back(2); });
    });
    clock.callAfter(0.04, dropped.get(), [&] { ended.push_back(-1); });
    clock.callAfter(0, &context, [&] { ended.push_back(0); });
    const double start = clock.continuousNow();
    ASSERT_TRUE(test::spinUntil([&] { return ended.size() >= 4; }));
    EXPECT_GE(clock.continuousNow() - start, 0.06);
    EXPECT_EQ(ended, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace brx
