#include "model/records/NeedsYou.h"

#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"

#include <algorithm>
#include <limits>

namespace brx {

// Still missing: the weight from the card's rank and the factors about its
// person and kind (the item reasons); until then a card weighs its rank. The
// day's first thing weighs the most, and a recap card weighs at least as
// much as the promises shown inside it.
double list::listScore(const AppModel& model, const Loop& loop) {
    std::optional<QString> firstID;
    if (const std::optional<Loop> first = day::firstThingLoop(model))
        firstID = first->id;
    double score = list::listScoreWith(model, loop, firstID);
    if (loop.kind != Loop::Kind::recap)
        return score;
    for (const Loop* promise : list::activePointers(model)) {
        if (promise->kind != Loop::Kind::promise)
            continue;
        const std::optional<Loop> recap = list::recapCard(model, *promise);
        if (recap && recap->id == loop.id)
            score = std::max(score, list::listScoreWith(model, *promise, firstID));
    }
    return score;
}

// The card's own weight, without the promises a recap card shows.
double list::listScoreWith(const AppModel&, const Loop& loop, const std::optional<QString>& firstThingID) {
    return firstThingID && loop.id == *firstThingID ? std::numeric_limits<double>::max() : loop.rank;
}

} // namespace brx
