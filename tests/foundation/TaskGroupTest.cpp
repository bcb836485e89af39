/*
 * Checks gathering tasks by finishing order and putting a time limit on an operation. Time moves
 * only when a test advances the fake clock, so the tests start their tasks first, then advance,
 * then collect the result with test::finish().
 */
#include "foundation/TaskGroup.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace brx {
namespace {

// Ends with `value` after `seconds` on `clock`, or with -1 when stopped first.
QCoro::Task<int> valueAfter(test::FakeClock& clock, double seconds, int value, CancelToken token = CancelToken()) {
    const bool waited = co_await sleepFor(clock, seconds, token);
    co_return waited ? value : -1;
}

QCoro::Task<int> valueAfter0() { co_return 7; }

QCoro::Task<int> failingAtOnce() {
    throw std::runtime_error("refused");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself instead of being stored in the task.
    co_return 0;
}

TEST(TaskGroup, ResultsComeInTheOrderTheTasksFinish) {
    test::FakeClock clock;
    std::vector<QCoro::Task<int>> tasks;
    tasks.push_back(valueAfter(clock, 3, 3));
    tasks.push_back(valueAfter(clock, 1, 1));
    tasks.push_back(valueAfter(clock, 2, 2));
    QCoro::Task<std::vector<int>> gathering = inFinishingOrder(std::move(tasks));
    // One step passes all three deadlines, yet the results must follow the deadlines 1, 2, 3 and
    // not the order of adding, 3, 1, 2.
    clock.advance(3);
    EXPECT_EQ(test::finish(std::move(gathering)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(test::finish(inFinishingOrder(std::vector<QCoro::Task<int>>{})).empty());
}

TEST(TaskGroup, ATimeLimitStopsTheOperationOrLetsItsValueAndErrorThrough) {
    test::FakeClock clock;
    std::optional<CancelToken> given;
    const auto slow = [&](CancelToken token) {
        // Keeps a copy of the token, so the test can see after the limit that the operation was
        // told to stop.
        given = token;
        return valueAfter(clock, 10, 7, token);
    };
    QCoro::Task<std::optional<int>> limited = withTimeLimit<int>(clock, 5, slow);
    // The operation needs 10 seconds and the limit is 5, so the result is empty, not 7 or the -1
    // of a stopped wait.
    clock.advance(5);
    EXPECT_EQ(test::finish(std::move(limited)), std::nullopt);
    ASSERT_TRUE(given);
    EXPECT_TRUE(given->isCancelled());

    QCoro::Task<std::optional<int>> quick = withTimeLimit<int>(clock, 5, [](CancelToken) { return valueAfter0(); });
    EXPECT_EQ(test::finish(std::move(quick)), 7);
    clock.advance(10); // the limit passing later changes nothing

    // Caught inside a task: waiting for a task from outside does not pass
    // its error on.
    const auto throws = [](QCoro::Task<std::optional<int>> task) -> QCoro::Task<bool> {
        try {
            co_await std::move(task);
        } catch (const std::runtime_error&) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(test::finish(throws(withTimeLimit<int>(clock, 5, [](CancelToken) { return failingAtOnce(); }))));
}

} // namespace
} // namespace brx
