/*
 * Works out how the user stands with people: who is marked as priority, whom the user tends to act
 * on, and who is known at all. Marking and asking both go through matchingKeys, so a person's key
 * and a "name:" entry count alike. The priority list lives in the preferences;
 * togglePriorityPerson changes it and then has the model save it, while the other functions only
 * read.
 */
#include "list/PersonStanding.h"

#include "capture/OwedLines.h"
#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/records/Interaction.h"
#include "model/records/NeedsYou.h"
#include "model/ListState.h"
#include "model/records/Person.h"
#include "state/Preferences.h"

#include <algorithm>

namespace brx {

TextList list::matchingKeys(const Person& person, const TextList& keys) {
    // Nothing to match: the person's keys are not worked out (this runs for
    // every card each time the list is ordered).
    if (keys.empty())
        return {};
    const QString key = keyFold(person.key());
    const QString byName = QStringLiteral("name:") + keyFold(person.name);
    // Entries are folded for the comparison but returned as stored, since togglePriorityPerson
    // erases them by plain equality.
    TextList found;
    for (const QString& k : keys) {
        const QString entry = keyFold(trimmedText(k));
        if (textEquals(entry, key) || textEquals(entry, byName))
            found.push_back(k);
    }
    return found;
}

void list::togglePriorityPerson(AppModel& model, const Person& person) {
    model.core().mutatePrefs([&](Preferences& prefs) {
        const TextList matching = matchingKeys(person, prefs.priorityPeople);
        if (matching.empty()) {
            prefs.priorityPeople.push_back(person.key());
            return;
        }
        // All matching entries go, both forms included, else the person would still count as
        // priority after the toggle.
        std::erase_if(prefs.priorityPeople, [&](const QString& key) {
            return std::find(matching.begin(), matching.end(), key) != matching.end();
        });
    });
    model.savePrefs();
}

bool list::isPriorityPerson(const AppModel& model, const std::optional<QString>& address) {
    const TextList& priority = model.core().prefs().priorityPeople;
    if (priority.empty())
        return false;
    if (isPriorityAddress(priority, address))
        return true;
    // An address not marked itself still counts when the company read from it is; without an
    // address nothing is left to match.
    const std::optional<Person> company = address ? companyFromEmail(*address) : std::nullopt;
    return company && !matchingKeys(*company, priority).empty();
}

std::optional<Relationship> list::relationshipWith(const AppModel& model, const Person& person) {
    const TextMap<Relationship>& table = model.list().relationships();
    const auto it = table.find(person.key());
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

bool list::actsOnPerson(const Relationship& r) {
    // With 4 acted and none dismissed this is 25 against 24, so true; one dismissal makes it 25
    // against 28, and 7 acted are then needed.
    const qint64 acted = r.answered + r.done;
    // (acted + 1) / (acted + dismissed + 2) >= 4/5, without rounding.
    return acted >= 4 && 5 * (acted + 1) >= 4 * (acted + r.dismissed + 2);
}

std::vector<Person> list::knownPeople(const AppModel& model) {
    static const QString org = QStringLiteral("org:");
    capture::PeopleGathering gathered;
    const auto add = [&](const Person& person) { gathered.add(person); };
    for (const Loop* loop : activePointers(model))
        if (const std::optional<Person> person = loop->person())
            add(*person);
    // An interaction known by name alone is passed over; "org:" is cut off before the rest goes
    // into the person's third field.
    for (const Interaction& i : model.list().interactions()) {
        if (i.person.isEmpty() || i.person.startsWith(u"name:"))
            continue;
        if (i.person.startsWith(org))
            add(Person{i.name, std::nullopt, i.person.mid(org.size())});
        else
            add(Person{i.name, i.person, std::nullopt});
    }
    return gathered.takePeople();
}

} // namespace brx
