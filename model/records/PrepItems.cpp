#include "model/records/PrepItems.h"

#include "model/AppModel.h"

#include "model/SortOrders.h"

namespace brx {

std::vector<Loop> sending::prepItems(const AppModel& model, const QString& id) {
    std::vector<Loop> out;
    for (Loop& loop : model.activeLoops())
        if (loop.prepFor && loop.prepFor->meetingID == id)
            out.push_back(std::move(loop));
    sortStably(out, receivedOrder);
    return out;
}

} // namespace brx
