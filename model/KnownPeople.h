#pragma once

// Gathering the people the user knows from several sources into one list
// without doubles: the rule that decides which of two entries of one name
// stays.

#include "foundation/Codec.h"
#include "model/records/Person.h"

#include <QHash>
#include <QString>
#include <vector>

namespace brx::capture {

// Gathers one candidate into `people`, whose keys are in `keys` (both
// changed in place): a candidate without a name, or whose name holds "@", is
// left out; at the first entry of the same name in any case where exactly
// one of the two has an address, the candidate with the address takes that
// entry's place and one without is left out; otherwise the candidate is
// appended when its key is new. For tests: the people are gathered through
// PeopleGathering, by the same rule.
void addKnownPerson(const Person& candidate, std::vector<Person>& people, TextSet& keys);

// The same rule over a long run of candidates, in one pass: the people
// gathered so far are indexed by their names.
class PeopleGathering {
  public:
    void add(const Person& candidate);
    const std::vector<Person>& people() const { return people_; }
    std::vector<Person> takePeople() { return std::move(people_); }

  private:
    std::vector<Person> people_;
    TextSet keys_;
    // Lower-cased canonical name to the places of the people of that name.
    QHash<QString, std::vector<std::size_t>> byName_;
};

} // namespace brx::capture
