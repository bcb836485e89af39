#pragma once

// What the tallies of a person say beyond their phrases: how one person's
// interactions add up, the derived rates and tests the list's weights and
// reasons read, and the rows the reply habits are drawn from.

#include "model/records/Relationship.h"

#include <optional>
#include <vector>

namespace brx {

struct Interaction;

// The tallies of one person's interactions, in list order; `person` is not
// looked at. A reply-time sample is closing minus arrival, never below 0:
// the user's from answered replies, theirs from every answer of theirs
// except on a promise they owed ("owed:" ids), which counts as kept (a
// give-up there as dropped). Each reply time is the median of its samples.
Relationship tallyInteractions(const std::vector<Interaction>& list);

// The items the user settled: answered, done or dismissed.
qint64 judgedCount(const Relationship& r);
// (answered + done + 1) / (judged + 2): the smoothed share of settled items
// the user answered or did.
double actedRate(const Relationship& r);
// Their reply time once they answered at least twice; none before.
std::optional<double> theirUsualReplyTime(const Relationship& r);
// A wait of `elapsed` seconds lasts strictly more than twice their usual
// reply time (false while that is not known).
bool slowerThanUsual(const Relationship& r, double elapsed);
// The user answered (done not counted) at least 4 of their items and the
// acted rate is at least 0.8.
bool usuallyActsOn(const Relationship& r);

// The user acts on the person's items: acted = answered + done is at least
// 4 and (acted + 1) / (acted + dismissed + 2) at least 0.8. (The person's
// items are rarely answered, the other way round, is isRarelyAnswered.)
bool actsOn(const Relationship& r);

struct JudgedRelationship {
    QString person;
    Relationship relationship;
    qint64 judged = 0;
};
// One row per table entry, in the table's order (main thread only).
std::vector<JudgedRelationship> judgedRows(const TextMap<Relationship>& table);

// The two lists of people whose items the user acts on and dismisses, sent
// to the service with the interactions.
struct ReplyHabits {
#define BRX_REPLYHABITS_FIELDS(F)                                                                            \
    F(TextList, actedOn)                                                                                     \
    F(TextList, dismissed)
    BRX_FIELDS(BRX_REPLYHABITS_FIELDS)
};
BRX_RECORD(ReplyHabits)

// The reply habits of a relationships table: of the people the user acts on
// or rarely answers, the 250 with the most settled items (ties by key), each
// list in ascending key order.
ReplyHabits replyHabitsOf(const TextMap<Relationship>& table);

} // namespace brx
