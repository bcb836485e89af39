#include "model/Interactions.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/Person.h"

namespace brx {

// Still missing: promises kept and dropped and the reply times come with the
// item reasons and relationships; until then only the outcomes are counted.
TextMap<Relationship> AppModel::relationshipsFromInteractions(const std::vector<Interaction>& list) {
    TextMap<Relationship> out;
    for (const Interaction& i : list) {
        Relationship& r = out[i.person];
        switch (i.outcome) {
        case Interaction::Outcome::answered: ++r.answered; break;
        case Interaction::Outcome::dismissed: ++r.dismissed; break;
        case Interaction::Outcome::done: ++r.done; break;
        case Interaction::Outcome::theyAnswered: ++r.theyAnswered; break;
        case Interaction::Outcome::gaveUp: ++r.gaveUp; break;
        }
    }
    return out;
}

void AppModel::recordInteractionOutcome(const Loop& loop, Interaction::Outcome outcome) {
    if (loop.isDemo)
        return;
    const std::optional<Person> person = loop.person();
    if (!person)
        return;
    std::vector<Interaction> list = this->list().interactions();
    list.push_back(Interaction{loop.id, person->key(), person->name, loop.source, loop.kind, outcome, loop.receivedAt,
                               core().exactNow, loop.gmail ? loop.gmail->account : std::nullopt});
    list::storeInteractions(*this, std::move(list));
}

} // namespace brx
