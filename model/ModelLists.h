#pragma once

// The lists derived from the app model's state (model/AppModelKept.cpp,
// AppModelNeedsYou.cpp, AppModelPill.cpp), for sources that do not make
// models: see model/ModelParts.h. Pointers into the list are good until
// its next change.

#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/Pill.h"
#include "model/records/HistoryByPerson.h"
#include "model/records/PeopleBook.h"
#include "model/records/PromiseLens.h"

#include <QString>
#include <memory>
#include <vector>

namespace brx {

class AppModel;

// The loops that need the user now (copies), and the same list as pointers.
const std::vector<Loop>& needsYou(AppModel& model);
std::vector<const Loop*> needsYouPointers(AppModel& model);
std::vector<const Loop*> computeNeedsYou(const AppModel& model);
// The ordered list before the card owed to the next meeting is moved up.
std::vector<Loop> needsYouInOrder(const AppModel& model);
const std::vector<PromiseLens::Group>& promiseGroups(AppModel& model);
std::vector<PromiseLens::Group> computePromiseGroups(AppModel& model);
const std::vector<PeopleBook::Entry>& peopleEntries(AppModel& model);
// The history indexed by person, kept until the history changes.
const HistoryByPerson& historyByPerson(AppModel& model);
// The menu-bar pill for `needsYou`.
Pill computePill(const AppModel& model, const std::vector<const Loop*>& needsYou);
Pill computePill(const AppModel& model, const std::vector<Loop>& needsYou);
// The open list: loops not done, not snoozed past now, no reminder to come.
std::vector<Loop> activeLoops(const AppModel& model);
// The items of the shown list, in order, as pointers and as copies.
std::vector<const Loop*> shownLoops(AppModel& model);
std::vector<Loop> listLoops(AppModel& model);

// Lowercase address -> the stored name of the person known by it, and the
// same keys valued by the name the panel calls them; the kept tables
// themselves, without a copy.
TextMap<QString> namesByAddress(const AppModel& model);
TextMap<QString> displayNamesByAddress(const AppModel& model);
std::shared_ptr<const TextMap<QString>> namesByAddressTable(const AppModel& model);
std::shared_ptr<const TextMap<QString>> displayNamesByAddressTable(const AppModel& model);

} // namespace brx
