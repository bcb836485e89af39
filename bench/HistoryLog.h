#pragma once

// The history the history benches open over: `count` entries of five kinds
// with 60 people, spread evenly over the 90 days the log keeps, newest first.

#include "foundation/Timestamp.h"
#include "model/Activity.h"

#include <QString>
#include <iterator>
#include <vector>

namespace brx::bench {

inline std::vector<Activity> historyLog(Timestamp now, int count) {
    const Activity::Kind kinds[] = {Activity::Kind::replied, Activity::Kind::markedDone, Activity::Kind::snoozed,
                                    Activity::Kind::dismissed, Activity::Kind::closedOnItsOwn};
    const char* titles[] = {"Budget review", "Hiring plan", "Launch checklist", "Quarterly numbers"};
    std::vector<Activity> log;
    log.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        a.at = now - 90.0 * 86400 * i / count;
        a.kind = kinds[std::size_t(i) % std::size(kinds)];
        a.source = LoopSource::gmail;
        a.counterpart = QStringLiteral("Person %1").arg(i % 60);
        a.title = QString::fromLatin1(titles[std::size_t(i) % std::size(titles)]) + QStringLiteral(" %1").arg(i);
        a.text = QStringLiteral("Thanks, the numbers are attached.");
        log.push_back(std::move(a));
    }
    return log;
}

} // namespace brx::bench
