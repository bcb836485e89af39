#pragma once

// The stock the list benches open their windows over: short replies from
// 40 people, one every five minutes back from now, the first `open` of them
// still open and the rest marked done within the last hour.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/LoopFixtures.h"

#include <vector>

namespace brx::bench {

inline void fillManyReplies(AppModel& model, int count, int open) {
    const Timestamp now = model.core().exactNow;
    std::vector<Loop> loops;
    loops.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Loop l = test::rankedReply(QStringLiteral("gmail:%1").arg(i), 0.9 - i * 0.001,
                                   Timestamp{now.seconds - double(i) * 300});
        l.title = QStringLiteral("Answer about the plan, number %1").arg(i);
        l.counterpart = QStringLiteral("Person %1").arg(i % 40);
        l.counterpartEmail = QStringLiteral("person%1@example.com").arg(i % 40);
        if (i >= open) {
            l.status = Loop::Status::done;
            l.resolution = QStringLiteral("Marked done");
            l.closedAt = Timestamp{now.seconds - double(i % 50) * 60};
        }
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
}

} // namespace brx::bench
