#pragma once

#include "model/records/ClosedItem.h"
#include "model/Loop.h"
#include "model/records/LeftOut.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;

// The kept needs-you list: the ordered list as places in `loops` (places stay
// right through a write of an equal list, which stores the new list without
// dropping what was computed from the old one; pointers would not), and
// copies of those loops, made on the first read that asks for copies.
struct KeptNeedsYou {
    std::vector<std::size_t> places;
    mutable std::optional<std::vector<Loop>> copies;
};
} // namespace brx

namespace brx::list {

// Open reply cards that did not come through a team inbox, highest rank first.
std::vector<Loop> repliesNeedingYou(const AppModel& model);
// Open review cards, highest rank first.
std::vector<Loop> reviewsNeedingYou(const AppModel& model);
// Open promise cards not shown inside a meeting's recap card, in open-list order.
std::vector<Loop> promisesNeedingYou(const AppModel& model);
// Open hand-off cards, except those preparing the meeting of the moment.
std::vector<Loop> handoffsNeedingYou(const AppModel& model);
// Open recap cards and open reminder cards, in open-list order.
std::vector<Loop> recapsNeedingYou(const AppModel& model);
std::vector<Loop> remindersNeedingYou(const AppModel& model);
// Open coding-agent cards (no hand-offs, none preparing the meeting of the
// moment): those that need the user first, then the waiting ones, the latest
// received first within each.
std::vector<Loop> agentCardsNeedingYou(const AppModel& model);
// The needs-you list, then the team-inbox cards, then the follow-ups.
std::vector<Loop> allNeedingYou(AppModel& model);
// The day has wound down (the user's override for today, else the
// wind-down time) and nothing needs the user.
bool isDoneForToday(AppModel& model);
// The day has wound down: the override for today when set, else now is at or
// after today's wind-down time.
bool dayHasWoundDown(const AppModel& model);
// Today's closed items of the current mode (samples only in demo mode),
// newest first.
std::vector<ClosedItem> closedToday(const AppModel& model);
// The mail brought back onto the list for one account (any letter case).
std::vector<LeftOut> broughtInMail(const AppModel& model, const QString& account);
// The card's weight in the needs-you order, higher first
// (list/ListScore.cpp): the day's first thing the greatest finite number,
// for sorting only; else its rank, weighed 1.5 for a priority person and by
// 0.8 to 1.2 for how often the user acts on its person's items (once 3 are
// settled), then by its due day, its ask-by day and its repeated asks; a
// recap card at least as much as the promises shown inside it. For tests and
// the benchmarks: the needs-you order weighs all its cards at once by the
// same rule (leadScoreWith, needsYouWeights).
double leadScore(const AppModel& model, const Loop& loop);
// The open cards, as pointers into `loops`, in stored order.
std::vector<const Loop*> activePointers(const AppModel& model);
// Copies of the loops `pointers` points to, in that order.
std::vector<Loop> copiesOf(const std::vector<const Loop*>& pointers);
// Pointers to each of `loops`, in order.
std::vector<const Loop*> pointersTo(const std::vector<Loop>& loops);
// The weight of a card given the first thing's id, once per computation,
// without the promises a recap card shows.
double leadScoreWith(const AppModel& model, const Loop& loop, const std::optional<QString>& firstThingID);

} // namespace brx::list
