/*
 * Gathers the active cards whose prepFor names the given meeting, sorted stably so ties keep their
 * activeLoops order.
 */
#include "model/AppModel.h"

#include "model/SortOrders.h"

namespace brx {

std::vector<Loop> AppModel::prepItems(const QString& id) const {
    std::vector<Loop> out;
    for (Loop& loop : activeLoops())
        if (loop.prepFor && loop.prepFor->meetingID == id)
            out.push_back(std::move(loop));
    sortStably(out, receivedOrder);
    return out;
}

} // namespace brx
