/*
 * Tests the stored card before changing it, so a refused call changes nothing and the lambda can
 * dereference `promise` and `heldOff`.
 */
#include "triage/HeldOff.h"

#include "model/AppModel.h"
#include "model/Loop.h"

namespace brx {

void addressToHeldOff(AppModel& model, const QString& id) {
    const Loop* stored = model.findLoop(id);
    if (!stored || stored->counterpartEmail || !stored->promise || !stored->promise->heldOff)
        return;
    model.changeLoop(id, [](Loop& l) { l.counterpartEmail = *l.promise->heldOff; });
}

} // namespace brx
