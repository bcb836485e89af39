#include "model/records/ClosedItem.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the day and week reviews word the row from the card's
// resolution and leave out closings that make no row; until then the row is
// the card's title, with the resolution as its detail.
std::optional<ClosedItem> day::closedItem(const AppModel&, const Loop& loop, bool demoMode) {
    if (loop.status != Loop::Status::done || !loop.closedAt || !loop.resolution)
        return std::nullopt;
    if (loop.isDemo && !demoMode)
        return std::nullopt;
    ClosedItem item;
    item.id = loop.id;
    item.line = loop.displayTitle();
    item.detail = *loop.resolution;
    item.onItsOwn = loop.closedByJudgment.value_or(false);
    item.closedAt = *loop.closedAt;
    return item;
}

} // namespace brx
