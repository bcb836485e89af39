/*
 * Finds the card to begin the day with, for today or for tomorrow, and gathers the cards tomorrow
 * holds. One stored choice serves both days: before its day it is read as tomorrow's, and from
 * that day on as today's. When no stored choice stands for tomorrow, a promise that is due can be
 * suggested instead.
 */
#include "model/records/FirstThing.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/ListPointers.h"
#include "model/records/LocalTime.h"
#include "model/records/NeedsYou.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"

#include <QTime>
#include <optional>
#include <vector>

namespace brx {

namespace {

// How many days after its own day a first thing is still offered.
constexpr qint64 kFirstThingDaysOffered = 3;

} // namespace

// With a stored day of 100 the card is offered on days 100 to 103; on day 99 or 104 the result is
// none.
std::optional<Loop> day::firstThingLoop(const AppModel& model) {
    const std::optional<FirstThing>& stored = dayState(model).firstThing();
    if (!stored) return std::nullopt;
    (void)coreState(model).shownNow(); // a read of now
    const Timestamp now = coreState(model).exactNow;
    const qint64 today = Calendar::current().dayNumber(now);
    if (today < stored->day || today > stored->day + kFirstThingDaysOffered) return std::nullopt;
    // Only an open card: done, snoozed past now or gone is not offered.
    for (const Loop* loop : list::activePointers(model))
        if (loop->id == stored->loopID) return *loop;
    return std::nullopt;
}

// The other half of firstThingLoop: it answers while today is before the stored day. It searches
// all loops rather than the active ones, so a card snoozed until morning still counts as chosen; a
// done card does not.
std::optional<Loop> day::storedFirstThingLoop(const AppModel& model) {
    const std::optional<FirstThing>& stored = dayState(model).firstThing();
    if (!stored) return std::nullopt;
    (void)coreState(model).shownNow(); // a read of now
    if (Calendar::current().dayNumber(coreState(model).exactNow) >= stored->day) return std::nullopt;
    for (const Loop& loop : coreState(model).loops())
        if (loop.id == stored->loopID && loop.status != Loop::Status::done) return loop;
    return std::nullopt;
}

// Picks the promise with the earliest due date among tomorrow's cards, overdue ones included.
std::optional<Loop> day::suggestedFirstThing(AppModel& model) {
    // A stored choice is never overridden by a suggestion.
    if (day::storedFirstThingLoop(model)) return std::nullopt;
    const std::optional<Timestamp> morning = sending::tomorrowMorning(model);
    if (!morning) return std::nullopt;
    const QTimeZone zone = Calendar::current().timeZone;
    // The first midnight after that morning. A promise due at 23:59 tomorrow passes the test
    // below, one due at 00:00 the day after does not.
    const std::optional<Timestamp> end = localMoment(localDate(*morning, zone).addDays(1), QTime(0, 0), zone);
    if (!end) return std::nullopt;
    std::optional<Loop> pick;
    for (Loop& card : sending::cardsForTomorrow(model)) {
        if (card.kind != Loop::Kind::promise || !card.promise || !card.promise->dueDate ||
            !(*card.promise->dueDate < *end))
            continue;
        // Strictly earlier: on equal dates the earlier card stays.
        if (!pick || *card.promise->dueDate < *pick->promise->dueDate) pick = std::move(card);
    }
    return pick;
}

// The stored choice shows at any hour, a suggestion only once the day has wound down.
std::optional<Loop> day::tomorrowsFirstThing(AppModel& model) {
    if (std::optional<Loop> stored = day::storedFirstThingLoop(model)) return stored;
    if (!list::dayHasWoundDown(model)) return std::nullopt;
    return day::suggestedFirstThing(model);
}

std::vector<const Loop*> day::tomorrowLoopPointers(AppModel& model) {
    std::vector<const Loop*> cards = needsYouPointers(model);
    // Without a known morning no snoozed card can be judged, so the list keeps just the cards that
    // need the user now.
    if (const std::optional<Timestamp> morning = sending::tomorrowMorning(model))
        for (const Loop* loop : list::snoozedPointers(model))
            if (loop->snoozedUntil && *loop->snoozedUntil <= *morning) cards.push_back(loop);
    const bool demoMode = coreState(model).prefs().demoMode;
    // Runs after both groups are joined, so the snoozed cards are filtered too.
    std::erase_if(cards,
                  [&](const Loop* loop) { return loop->isCodingAgentTurn() || (loop->isDemo && !demoMode); });
    return cards;
}

std::vector<Loop> day::tomorrowLoops(AppModel& model) { return list::copiesOf(tomorrowLoopPointers(model)); }

} // namespace brx
