/*
 * Copies the active loops whose prepFor carries the given id, then sorts the copies stably, so
 * that loops which tie keep their list order.
 */
#include "model/records/PrepItems.h"

#include "model/records/NeedsYou.h"
#include "model/SortOrders.h"

namespace brx {

std::vector<Loop> sending::prepItems(const AppModel& model, const QString& id) {
    std::vector<Loop> out;
    for (const Loop* loop : list::activePointers(model))
        if (loop->prepFor && loop->prepFor->meetingID == id)
            out.push_back(*loop);
    sortStably(out, receivedOrder);
    return out;
}

} // namespace brx
