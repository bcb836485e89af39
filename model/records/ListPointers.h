#pragma once

// The model's derived lists as pointers into `loops`, copying no loop: good
// until the next change of the loops. For readers that only look, so that a
// change of the list has no copies to drop.

#include "model/Loop.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The open follow-ups, earliest received first (followUpsNeedingYou).
std::vector<const Loop*> followUpPointers(const AppModel& model);

// The loops not done that are snoozed past now or are reminders whose
// moment has not come, soonest snooze end first (snoozedLoops).
std::vector<const Loop*> snoozedPointers(const AppModel& model);

// The promise groups of the needs-you list and the follow-ups
// (AppModel::promiseGroups), worked out afresh.
struct PromiseGroupPointers {
    PromiseLens::Direction direction = PromiseLens::Direction::youOwe;
    std::vector<const Loop*> loops;
};
std::vector<PromiseGroupPointers> promiseGroupPointers(AppModel& model);

// The people the known people are gathered from, in order: the people of
// every card whatever its status, those of the interactions, then the
// meetings' other attendees.
std::vector<Person> knownPeopleSources(const AppModel& model);

} // namespace brx::list
