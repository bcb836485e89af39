/*
 * Appends one record of how a card ended to the stored interactions. It copies the list, adds to
 * the copy and hands the whole copy back to be stored.
 */
#include "model/CardAccount.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include <optional>
#include <vector>

namespace brx {

void list::recordInteractionOutcome(AppModel& model, const Loop& loop, Interaction::Outcome outcome) {
    if (loop.isDemo)
        return;
    // The record is filed under the person's key, so a card without a person leaves none.
    const std::optional<Person> person = loop.person();
    if (!person)
        return;
    std::vector<Interaction> list = listState(model).interactions();
    list.push_back(Interaction{loop.id, person->key(), person->name, loop.source, loop.kind, outcome,
                               loop.receivedAt, coreState(model).exactNow, accountOf(model, loop)});
    list::storeInteractions(model, std::move(list));
}

} // namespace brx
