/*
 * Turns a wish to hear less from someone into changes of the preferences and of the toast on show.
 * The card's action dismisses the card first and the toast's offer starts from a key, but both end
 * in listFewerFrom. That step edits the fewer-from, priority and brought-in lists, saves once,
 * then rewords the current toast and leaves in it the keys its undo needs.
 */
#include "sending/FewerFrom.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "triage/Answers.h"

#include <algorithm>
#include <optional>

namespace brx {

namespace {

// The reason of a dismissal in the usage report.
constexpr qint64 kFewerFromReason = 2;

// The person a key stands for: the dismissed card's person when it has the
// key, else one made from the key (an address, or a "name:" entry's name).
Person personFor(const std::optional<Toast>& toast, const QString& key, const QString& name) {
    if (toast && toast->undo)
        if (std::optional<Person> person = toast->undo->person(); person && person->key() == key)
            return *person;
    // The prefix is five characters long, so "name:Arlo" gives a person named "Arlo" with no
    // address.
    if (key.startsWith(u"name:"))
        return Person{key.mid(5), std::nullopt, std::nullopt};
    return Person{name, key, std::nullopt};
}

void listFewerFrom(AppModel& model, const QString& key, const QString& name, const QString& noticeName);

} // namespace

void sending::fewerFrom(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    const std::optional<Person> person = found ? found->person() : std::nullopt;
    if (!person)
        return;
    // A person with a domain keeps the whole name; others are listed by first name. This and the
    // notice name are worked out before the dismissal, because `found` points into the list it
    // changes.
    const QString name = person->domain ? person->name : firstName(person->name, person->email.value_or(QString()));
    // The notice calls them as the card does: a bare address by the name
    // the user's people give it.
    const QString noticeName =
        firstName(Person::displayName(*found, namesByAddress(model)).value_or(found->counterpart), QString());
    list::dismissLoop(model, id, kFewerFromReason);
    listFewerFrom(model, person->key(), name, noticeName);
}

void sending::acceptFewerFrom(AppModel& model, const QString& key, const QString& name) {
    listFewerFrom(model, key, name, name);
}

namespace {

void listFewerFrom(AppModel& model, const QString& key, const QString& name, const QString& noticeName) {
    CoreState& core = coreState(model);
    const TextList& listed = core.prefs().fewerFromPeople;
    // A key already listed ends it here, with preferences and toast untouched; a dismissal made by
    // fewerFrom still stands.
    if (std::find(listed.begin(), listed.end(), key) != listed.end())
        return;
    const Person person = personFor(core.toast(), key, name);
    core.mutatePrefs([&](Preferences& p) { p.fewerFromPeople.push_back(key); });
    list::noteLearned(model, key, name, Learned::Kind::fewer);
    core.mutatePrefs([&](Preferences& p) {
        // Matched against the full list before erasing starts, so the keys do not depend on a list
        // being changed.
        const TextList matching = list::matchingKeys(person, p.priorityPeople);
        std::erase_if(p.priorityPeople, [&](const QString& entry) {
            return entry == key || std::find(matching.begin(), matching.end(), entry) != matching.end();
        });
    });
    const TextList& broughtIn = core.prefs().broughtInFrom;
    // Read before the erase below, which would lose the answer.
    const bool wasBroughtIn = std::find(broughtIn.begin(), broughtIn.end(), key) != broughtIn.end();
    core.mutatePrefs([&](Preferences& p) { std::erase(p.broughtInFrom, key); });
    savePrefs(model);

    core.mutateToast([&](std::optional<Toast>& t) {
        if (!t)
            return;
        const QString verb = t->undo ? list::dismissWord(*t->undo) : QStringLiteral("Dismissed");
        t->text = verb + QStringLiteral(". Fewer from ") + noticeName + QStringLiteral(" from now on.");
        t->offer.reset();
        t->undoFewer = key;
        // Set only when the key was really removed, so an undo does not bring in a sender who was
        // not there before.
        if (wasBroughtIn)
            t->undoBroughtIn = key;
    });
}

} // namespace

} // namespace brx
