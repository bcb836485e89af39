/*
 * Keeps waits in an unsorted list and, on advance, steps both clocks from one due time to the
 * next, running each callback whose context still lives.
 */
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <algorithm>

namespace brx::test {

void FakeClock::callAfter(double seconds, QObject* context, std::function<void()> done) {
    waits_.push_back({continuous_ + std::max(0.0, seconds), nextOrder_++, context, std::move(done)});
}

int FakeClock::heldWaits() const {
    return int(std::ranges::count_if(waits_, [](const Wait& w) { return !w.context.isNull(); }));
}

void FakeClock::advance(double seconds) {
    const double end = continuous_ + seconds;
    for (;;) {
        auto next = std::min_element(waits_.begin(), waits_.end(), [](const Wait& a, const Wait& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == waits_.end() || next->due > end)
            break;
        // The wait leaves the list before its callback runs, since the callback may add waits and
        // so move the vector's elements: from 1000, advance(10) ends a wait due at 1003 and also a
        // 2 second one made there, due at 1005.
        Wait w = std::move(*next);
        waits_.erase(next);
        now_ = now_ + (w.due - continuous_);
        continuous_ = w.due;
        if (w.context)
            w.done();
        // What the wait's end queued (a cancelled wait, a resumed task) runs
        // before the clock moves on.
        QCoreApplication::sendPostedEvents();
    }
    now_ = now_ + (end - continuous_);
    continuous_ = end;
}

} // namespace brx::test
