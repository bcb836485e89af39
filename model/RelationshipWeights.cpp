/*
 * Weighs people for the triage and the list's order from the settings' lists and the relationship
 * counts. triageThreshold asks isPriority first, then the two exact-key lists, and only then the
 * relationship. isPriority remembers its answers between calls; the relationship lookups go to the
 * list state's table each time.
 */
#include "model/RelationshipWeights.h"

#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/RelationshipTally.h"
#include "state/Preferences.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace brx {

namespace {

bool listed(const TextList& list, const QString& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

} // namespace

bool list::isPriority(const AppModel& model, const Person& person) {
    const TextList& priority = coreState(model).prefs().priorityPeople;
    // An empty list can refer to nobody, so the company check is skipped as well.
    if (priority.empty())
        return false;
    // The answers for the priority list they were given under: the list's
    // order weighs every card's person, most of them many times over.
    struct Answers {
        TextList priority;
        QHash<QString, bool> byPerson;
    };
    static Answers kept;
    // Answers hold only for the list they were computed from, so a changed list drops them all.
    if (kept.priority != priority) {
        kept.priority = priority;
        kept.byPerson.clear();
    }
    // The line breaks keep the three parts apart, so that "ab" with "c" and "a" with "bc" do not
    // share an answer.
    QString id = person.name;
    id += u'\n';
    id += person.email.value_or(QString());
    id += u'\n';
    id += person.domain.value_or(QString());
    if (const auto it = kept.byPerson.constFind(id); it != kept.byPerson.constEnd())
        return *it;
    const bool answer = !matchingKeys(person, priority).empty() || isPriorityPerson(model, person.email);
    // Bounds the memory: at 4096 answers all are dropped and computed again as they are asked for.
    if (kept.byPerson.size() >= 4096)
        kept.byPerson.clear();
    kept.byPerson.insert(id, answer);
    return answer;
}

double list::triageThreshold(const AppModel& model, const Person& person) {
    const Preferences& prefs = coreState(model).prefs();
    const double base = prefs.triageThreshold;
    // The first matching rule decides and the moves never add up: with a base of 0.5, a priority
    // person who is also on the fewer-from list gets 0.3, not 0.55.
    if (isPriority(model, person))
        return base - 0.2;
    const QString key = person.key();
    if (listed(prefs.fewerFromPeople, key))
        return base + 0.25;
    if (listed(prefs.broughtInFrom, key))
        return base - 0.15;
    // For a company this adds up the addresses at its domain, which relationshipOf does not.
    const std::optional<Relationship> r = relationshipWith(model, person);
    if (!r)
        return base;
    if (actsOn(*r))
        return base - 0.1;
    if (isRarelyAnswered(*r))
        return base + 0.1;
    return base;
}

const Relationship* list::relationshipFor(const AppModel& model, const Loop& loop) {
    const std::optional<Person> person = loop.person();
    return person ? relationshipOf(model, *person) : nullptr;
}

const Relationship* list::relationshipOf(const AppModel& model, const Person& person) {
    const TextMap<Relationship>& table = listState(model).relationships();
    const auto it = table.find(person.key());
    // The pointer leads into the table itself, so use it before the relationships change and do
    // not keep it.
    return it == table.end() ? nullptr : &it->second;
}

} // namespace brx
