#include "sending/FewerFrom.h"

#include "triage/Answers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Preferences.h"

#include <algorithm>

namespace brx {

void sending::acceptFewerFrom(AppModel& model, const QString& person, const QString& name) {
    CoreState& core = model.core();
    core.mutatePrefs([&](Preferences& p) {
        if (std::find(p.fewerFromPeople.begin(), p.fewerFromPeople.end(), person) == p.fewerFromPeople.end())
            p.fewerFromPeople.push_back(person);
    });
    list::noteLearned(model, person, name, Learned::Kind::fewer);
    core.mutatePrefs([&](Preferences& p) { std::erase(p.priorityPeople, person); });
    const TextList& broughtIn = core.prefs().broughtInFrom;
    const bool wasBroughtIn = std::find(broughtIn.begin(), broughtIn.end(), person) != broughtIn.end();
    core.mutatePrefs([&](Preferences& p) { std::erase(p.broughtInFrom, person); });
    model.savePrefs();

    core.mutateToast([&](std::optional<Toast>& t) {
        if (!t)
            return;
        const QString first = t->undo ? list::dismissWord(*t->undo) : QStringLiteral("Dismissed");
        t->text = first + QStringLiteral(". Fewer from ") + name + QStringLiteral(" from now on.");
        t->offer.reset();
        t->undoFewer = person;
        if (wasBroughtIn)
            t->undoBroughtIn = person;
    });
}

} // namespace brx
