#include "data/ListOpened.h"
#include "data/TrackUsage.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include <algorithm>

namespace brx::data {

void noteListOpened(AppModel& model, UsageEvent::Surface surface) {
    const Timestamp now = model.core().exactNow;
    auto& openedAt = model.list().listOpenedAt;
    if (const auto last = openedAt.find(surface); last != openedAt.end() && now - last->second < 1800)
        return;
    openedAt[surface] = now;
    const std::vector<Loop>& loops = model.core().loops();
    const auto open = std::ranges::count_if(
        loops, [](const Loop& l) { return l.status == Loop::Status::open && !l.isDemo; });
    data::trackUsage(model, QStringLiteral("list_opened"), {{QStringLiteral("surface"), enumText(surface)},
                                                      {QStringLiteral("open_cards"), qint64(open)},
                                                      {QStringLiteral("morning_plan"), model.isPlanDue()}});
}

} // namespace brx::data
