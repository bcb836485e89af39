#pragma once

// Where a person stands with the user: listed among the priority people,
// and what the user did with their cards.

#include "foundation/Codec.h"
#include "model/records/Relationship.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The entries of `keys` that refer to `person`, in their order, repeats
// kept: equal to the person's key, or, for anyone but a company, to "name:"
// and their whole name (white space runs as one space), the part of it
// before a bracket, or their first name, lowercased; an entry is read
// trimmed and in any case.
TextList matchingKeys(const Person& person, const TextList& keys);

// Puts the person among the priority people of the settings (and off the
// fewer-from people), or, when a stored key refers to them already, takes
// every such key out; then saves the settings. The kept order of what needs
// the user reads the priority people, so it is ordered again with them.
void togglePriorityPerson(AppModel& model, const Person& person);

// The priority people of the settings as people, one per stored key in
// stored order: the first known person with the key; else for "org:" keys
// the company of the domain (or one named by the domain); for "name:" keys
// the known person with an address and no domain the key refers to
// (matchingKeys), when all of them share one key, else the name with each word capitalised; any other
// key as both name and address.
std::vector<Person> knownCompanies(const AppModel& model);

// The fewer-from people of the settings, one per stored key in stored order:
// the first known person with the key; else for "name:" keys the name with
// each word capitalised; any other key as both name and address.
std::vector<Person> fewerFromList(const AppModel& model);

// Takes every key equal to the person's key (in any case) out of the
// fewer-from people, and saves the settings.
void removeFewerFrom(AppModel& model, const Person& person);

// True when the company of the address is listed among the priority people
// of the settings by its "org:" key (the address's own person is found with
// matchingKeys); false for no address or consumer mail.
bool isPriorityPerson(const AppModel& model, const std::optional<QString>& address);

// The counts of what the user and the person did with each other's cards,
// by the person's key, for a company over the addresses at its domain; none
// when nothing is known.
std::optional<Relationship> relationshipWith(const AppModel& model, const Person& person);

// Whether the user acts on the person's cards (actsOn of
// model/records/RelationshipTally.h).
bool actsOnPerson(const Relationship& relationship);

// The people the user deals with, first seen first, one per key: the people
// of every card, then those of the recorded interactions (a company by
// its "org:" key, a "name:" key as a person without an address), then the
// meetings' attendees other than the user, each gathered by the rule of
// capture::addKnownPerson. They are gathered once and kept until the
// cards, the interactions, the meetings, the accounts or the time they were
// gathered from change; keptKnownPeople gives the kept list itself, good
// until then.
std::vector<Person> knownPeople(const AppModel& model);
const std::vector<Person>& keptKnownPeople(const AppModel& model);

} // namespace brx::list
