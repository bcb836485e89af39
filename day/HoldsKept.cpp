#include "day/CalendarHolds.h"

#include "foundation/Codec.h"
#include "model/DayState.h"
#include "model/ModelDefaults.h"
#include "model/ModelParts.h"
#include "platform/UserDefaults.h"

namespace brx {

namespace {

// How many kept holds are remembered across runs.
constexpr qsizetype kKeptHoldsStored = 200;

} // namespace

void day::keepHoldInPlace(AppModel& model, const QString& eventID) {
    dayState(model).holdsKept.insert(eventID);
    UserDefaults* defaults = envOf(model).defaults;
    if (!defaults)
        return;
    // The stored list is kept oldest first, so that the ids just kept are
    // never the ones left out when there are too many.
    const QString key = QStringLiteral("holdsKeptInPlace");
    TextList order = ModelDefaults::textList(*defaults, key).value_or(TextList{});
    std::erase(order, eventID);
    order.push_back(eventID);
    if (qsizetype(order.size()) > kKeptHoldsStored)
        order.erase(order.begin(), order.end() - kKeptHoldsStored);
    ModelDefaults::setTextList(*defaults, key, order);
}

} // namespace brx
