#pragma once

// Whether a new item is the same task as one already open from another
// source: at most three likely items by fixed rules (other source, recent,
// open, sharing a person), asked of the AI one at a time.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// The matching keys of one person: the name trimmed and lowercased (empty
// when it is really an address) and the address trimmed and lowercased.
// Two people match by a non-empty address or a non-empty name.
struct SameTaskPerson {
    QString name;
    QString email;
    bool matches(const SameTaskPerson& other) const;
    friend bool operator==(const SameTaskPerson&, const SameTaskPerson&) = default;
};

// The keys of a name and its address (a name with "@" and no address is
// matched by that address).
SameTaskPerson sameTaskPerson(const QString& name, const std::optional<QString>& address);

// The item's counterpart, and for an item from meeting notes the attendees
// of its meeting (the first of the model's meetings of that title that ended
// within six hours of the one the promise records).
std::vector<SameTaskPerson> sameTaskPeople(const AppModel& model, const Loop& item);

// At most three open items of other sources, newest first, that could be the
// same task as `item` and share one of `people` with it.
std::vector<Loop> sameTaskCandidates(const AppModel& model, const Loop& item, const std::vector<SameTaskPerson>& people,
                                     Timestamp now);

// What the AI reads of two items: the candidate as "Item 1", an empty line,
// the new item as "Item 2"; each its to-do line, where it comes from and its
// text (blanks as one space, cut at 400 characters).
QString sameTaskInput(const AppModel& model, const Loop& candidate, const Loop& item);

// Asks whether (new item, candidate) are the same task; none when unknown.
using SameTaskAsk = std::function<QCoro::Task<std::optional<double>>(Loop item, Loop candidate)>;

// The id of the open item that `card` is the same task as; none in list mode,
// for an item under 0.5 on the to-do scale, without the consent to share data
// or a decisions client, or when no candidate is judged 0.7 or more. The
// model is held weakly: the answer of a model that went away is none, and a
// candidate closed or grouped while its question was out is not taken.
QCoro::Task<std::optional<QString>> findSameTask(AppModel& model, Loop card, Meeting::AttendeeList attendees = {},
                                                 SameTaskAsk ask = {});

} // namespace brx::people
