#include "model/AppModel.h"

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

// Still missing: the item reasons and relationships record how a loop ended
// for its person (and save interactions.json).
void AppModel::recordInteractionOutcome(const Loop&, Interaction::Outcome) {}

} // namespace brx
