#pragma once

// Finding people for the rest of the system: the people and the companies of
// the open list, each ordered by how many open cards they have, the person
// behind a stored key, and one line on what stands open with a person. The
// people and companies of the model are kept by it (keptFoundPeople) until
// what they were found from changes; the forms over given cards compute
// afresh.

#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// The cards the finding walks, in this order: the needs-you list, the team
// inbox cards, the follow-ups and the cards set aside. Places in the model's
// loops, good until the list changes.
std::vector<const Loop*> findingCards(AppModel& model);

// The people of those cards, each once by key in first-met order, sorted
// (stably) by how many of the cards are with them, most first. The model's
// list is good until what it was found from changes.
const std::vector<Person>& listPeople(AppModel& model);
std::vector<Person> listPeople(const std::vector<Loop>& cards);
std::vector<Person> listPeople(const std::vector<const Loop*>& cards);

// The companies of those cards (coding agents left out) named by two cards
// or more, most cards first; consumer mail and the user's own domains
// give none.
const std::vector<Person>& listCompanies(AppModel& model);
std::vector<Person> listCompanies(const std::vector<Loop>& cards, const TextList& ownDomains);
std::vector<Person> listCompanies(const std::vector<const Loop*>& cards, const TextList& ownDomains);

// The person of listPeople, else the company of listCompanies, whose key is
// exactly `key`; none when nobody on the open list has it.
std::optional<Person> personForKey(AppModel& model, const QString& key);

// The domains of the user's own addresses: the last part after an "@",
// as written.
TextList ownMailDomains(const AppModel& model);

// "You owe 2 · waiting on 1 · 3 to bring up" and its shorter forms; none
// when nothing stands open either way.
std::optional<QString> summaryLine(const PersonLedger& ledger);
std::optional<QString> summaryLine(const LedgerCounts& counts);

} // namespace brx::people
