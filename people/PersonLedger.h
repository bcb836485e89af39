#pragma once

// What is open between the user and one person: what the user owes them,
// promised them, waits on from them, means to bring up with them, and the
// next meeting with them. A snapshot built from the model when asked for.
//
// Still missing: matching a company by its mail domain and the people book's
// name matching (a card is with the person when its person has the same
// key), the set-aside list and the recent history.

#include "model/records/Meeting.h"
#include "model/Loop.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

struct PersonLedger {
    Person person;
    std::vector<Loop> owe;
    std::vector<Loop> promised;
    std::vector<Loop> waitingOn;
    std::vector<Loop> toRaise;
    std::optional<Meeting> nextMeeting;
};

PersonLedger ledger(const AppModel& model, const Person& person);

// The item's line in a person's ledger, by its kind, with the person's name.
QString ledgerLine(const Loop& loop, const QString& name);

} // namespace brx::people
