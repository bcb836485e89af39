/*
 * Makes two lists of persons from the app model. One tallies the counterparts of active loops and
 * then the attendees of the week's meetings in a single list, sorts it by count and keeps the
 * front. The other turns each stored priority key into a person, looking among the known people
 * first and falling back on what the key itself spells out. Neither keeps its result between
 * calls.
 */
#include "people/WeekPeople.h"
#include "model/OwnAddresses.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A person met this week: how often, and in what order first.
struct WeekPeopleMet {
    // Taken from the first sighting; later ones under the same key raise only the count.
    Person person;
    int count = 0;
};

// `at` maps a key to an index in `met`, so the two must grow together and `met` must keep its
// order while counting goes on. With two entries in `met`, a new key gets index 2 and the
// push_back fills that place.
void weekPeopleMeet(std::vector<WeekPeopleMet>& met, TextMap<std::size_t>& at, const QString& key, const Person& person) {
    const auto [it, fresh] = at.try_emplace(key, met.size());
    if (fresh)
        met.push_back({person, 0});
    ++met[it->second].count;
}

// The one known person with an address (and no company) whose name the
// "name:" key names, when every such person has the same key.
std::optional<Person> weekPeopleForNameKey(const QString& key, const std::vector<Person>& known) {
    std::optional<Person> found;
    for (const Person& p : known) {
        if (!p.email || p.domain || list::matchingKeys(p, {key}).empty())
            continue;
        // Two different keys behind one name make it ambiguous, so nobody is chosen; repeats of
        // the same key are fine.
        if (found && found->key() != p.key())
            return std::nullopt;
        if (!found)
            found = p;
    }
    return found;
}

QString weekPeopleCapitalised(const QString& text) {
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words)
        w = upperFirst(w);
    return words.join(u' ');
}

} // namespace

std::vector<Person> people::peopleFromYourWeek(const AppModel& model) {
    std::vector<WeekPeopleMet> met;
    TextMap<std::size_t> at;
    for (const Loop& loop : activeLoops(model)) {
        if (loop.isDemo)
            continue;
        // The person of a card leaves out coding agents, recaps and blank names.
        if (const std::optional<Person> person = loop.person())
            weekPeopleMeet(met, at, person->key(), *person);
    }
    const TextList own = allOwnAddresses(model);
    for (const Meeting& meeting : dayState(model).weekMeetings()) {
        // New for each meeting: an address listed twice in one meeting counts once, but counts
        // again in the next.
        TextSet counted;
        for (const Meeting::Attendee& a : meeting.attendees) {
            const QString address = keyFold(trimmedText(a.email));
            // The insert stands last so that an entry without a name does not use up the address
            // for a named entry after it.
            if (trimmedText(a.name).isEmpty() || std::ranges::find(own, address) != own.end() ||
                !counted.insert(address).second)
                continue;
            weekPeopleMeet(met, at, address, Person{a.name, address, std::nullopt});
        }
    }
    if (met.size() < 2)
        return {};
    // Counts of 1, 3, 1 for A, B, C give B, A, C. The indexes in `at` no longer hold after this.
    std::ranges::stable_sort(met, [](const WeekPeopleMet& a, const WeekPeopleMet& b) { return a.count > b.count; });
    std::vector<Person> out;
    for (std::size_t i = 0; i < met.size() && i < 3; ++i)
        out.push_back(met[i].person);
    return out;
}

std::vector<Person> people::priorityPersons(const AppModel& model) {
    static const QString org = QStringLiteral("org:");
    static const QString byName = QStringLiteral("name:");
    const std::vector<Person> known = list::knownPeople(model);
    std::vector<Person> out;
    for (const QString& key : coreState(model).prefs().priorityPeople) {
        const auto same = std::ranges::find_if(known, [&](const Person& p) { return textEquals(p.key(), key); });
        if (same != known.end()) {
            out.push_back(*same);
        } else if (key.startsWith(org)) {
            const QString domain = key.mid(org.size());
            // The lookup takes an address, so a made-up local part goes before the domain; without
            // a company the domain serves as the name.
            const std::optional<Person> company = companyFromEmail(QStringLiteral("x@") + domain);
            out.push_back(Person{company ? company->name : domain, std::nullopt, domain});
        } else if (key.startsWith(byName)) {
            if (std::optional<Person> person = weekPeopleForNameKey(key, known))
                out.push_back(*person);
            else
                out.push_back(Person{weekPeopleCapitalised(key.mid(byName.size())), std::nullopt, std::nullopt});
        } else {
            out.push_back(Person{key, key, std::nullopt});
        }
    }
    return out;
}

} // namespace brx
