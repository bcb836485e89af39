/*
 * Reports an opening of the list as a usage event, held back by a map in the list state of when
 * each surface was last reported.
 */
#include "data/ListOpened.h"
#include "data/TrackUsage.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"

#include <algorithm>
#include <vector>

namespace brx::data {

void noteListOpened(AppModel& model, UsageEvent::Surface surface) {
    const Timestamp now = coreState(model).exactNow;
    auto& openedAt = listState(model).listOpenedAt;
    // A skipped opening leaves the stored time alone, so the wait runs from the last reported one:
    // openings at 0, 1000 and 1900 seconds report the first and the third.
    if (const auto last = openedAt.find(surface); last != openedAt.end() && now - last->second < 1800)
        return;
    openedAt[surface] = now;
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto open = std::ranges::count_if(
        loops, [](const Loop& l) { return l.status == Loop::Status::open && !l.isDemo; });
    data::trackUsage(model, QStringLiteral("list_opened"),
                     {{QStringLiteral("surface"), enumText(surface)},
                      {QStringLiteral("open_cards"), qint64(open)},
                      {QStringLiteral("morning_plan"), isPlanDue(model)}});
}

} // namespace brx::data
