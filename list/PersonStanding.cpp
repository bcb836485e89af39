#include "list/PersonStanding.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"

namespace brx {

TextList list::matchingKeys(const Person& person, const TextList& keys) {
    const QString key = lowercased(person.key());
    const QString byName = QStringLiteral("name:") + lowercased(person.name);
    TextList found;
    for (const QString& k : keys) {
        const QString entry = lowercased(trimmedText(k));
        if (textEquals(entry, key) || textEquals(entry, byName))
            found.push_back(k);
    }
    return found;
}

bool list::isPriorityPerson(const AppModel& model, const std::optional<QString>& address) {
    const TextList& priority = model.core().prefs().priorityPeople;
    if (isPriorityAddress(priority, address))
        return true;
    const std::optional<Person> company = Person::companyFromEmail(address);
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
    const qint64 acted = r.answered + r.done;
    return acted >= 4 && double(acted + 1) / double(acted + r.dismissed + 2) >= 0.8;
}

} // namespace brx
