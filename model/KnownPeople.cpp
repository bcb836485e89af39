/*
 * Merges people by name, preferring the entry that has an address. Both entry points run the same
 * step: PeopleGathering keeps its name index between calls, while addKnownPerson rebuilds it from
 * the list each time.
 */
#include "model/KnownPeople.h"

#include "foundation/Text.h"

namespace brx::capture {

namespace {

using PeopleByName = QHash<QString, std::vector<std::size_t>>;

void gatherIndexed(const Person& candidate, std::vector<Person>& people, TextSet& keys, PeopleByName& byName) {
    if (trimmedText(candidate.name).isEmpty() || candidate.name.contains(u'@'))
        return;
    std::vector<std::size_t>& sameName = byName[canonicalText(lowercased(candidate.name))];
    for (const std::size_t i : sameName) {
        Person& entry = people[i];
        // When both or neither have an address, the name settles nothing and the key check below
        // decides.
        if (entry.email.has_value() == candidate.email.has_value())
            continue;
        if (candidate.email) {
            // Replaced in its own place under the same index name, so the positions in byName stay
            // right.
            entry = candidate;
            keys.insert(candidate.key());
        }
        return;
    }
    if (keys.insert(candidate.key()).second) {
        sameName.push_back(people.size());
        people.push_back(candidate);
    }
}

} // namespace

void addKnownPerson(const Person& candidate, std::vector<Person>& people, TextSet& keys) {
    PeopleByName byName;
    for (std::size_t i = 0; i < people.size(); ++i)
        byName[canonicalText(lowercased(people[i].name))].push_back(i);
    gatherIndexed(candidate, people, keys, byName);
}

void PeopleGathering::add(const Person& candidate) { gatherIndexed(candidate, people_, keys_, byName_); }

} // namespace brx::capture
