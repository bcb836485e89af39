#include "model/Interactions.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/Person.h"

namespace brx {

void list::recordInteractionOutcome(AppModel& model, const Loop& loop, Interaction::Outcome outcome) {
    if (loop.isDemo)
        return;
    const std::optional<Person> person = loop.person();
    if (!person)
        return;
    std::vector<Interaction> list = model.list().interactions();
    list.push_back(Interaction{loop.id, person->key(), person->name, loop.source, loop.kind, outcome, loop.receivedAt,
                               model.core().exactNow, loop.gmail ? loop.gmail->account : std::nullopt});
    list::storeInteractions(model, std::move(list));
}

} // namespace brx
