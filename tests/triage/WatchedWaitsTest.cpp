// Follow-up cards put off to the system's own moment are watched, with their
// "Watching until" line, until the user puts them off elsewhere.

#include "triage/WatchedWaits.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DeadlinePhrases.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/PromisesToYou.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::watched_waits_test {
namespace {

using test::local;

// Mon 10 to Mon 24 June 2024, New York.
const QDate kMonday(2024, 6, 10);
// Offsets count from Monday 10 June, so 4 is Friday 14 June, 5 is Saturday 15 June and -7 is
// Monday 3 June.
QDate day(int offset) { return kMonday.addDays(offset); }

// Members are built in the order they stand and destroyed in reverse, so the locale and time zone
// are in place before the model exists and outlast it. The tests create a Watch before they call
// the static helpers, which read the current calendar.
struct Watch {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Watch() { coreState(model).savingStopped = true; }

    // A wait started "by Friday": put off until Saturday 9:00.
    static Loop waitByFriday(const char* id = "wait") {
        Loop card = test::loop(QString::fromLatin1(id), Loop::Kind::followUp);
        card.askedBy = local(day(4), 17, 0);
        // Derived from the day asked for, so that must be set first. Friday 14 June 17:00 gives
        // Saturday 15 June 9:00, and a card counts as watched only while its put-off moment equals
        // the derived one.
        card.snoozedUntil = nextMorningAtNine(*card.askedBy, Calendar::current());
        return card;
    }
    // What someone promised in a meeting that ended Wednesday 17:00, with no
    // due day: looked at 48 hours after it.
    static Loop owedFromMeeting() {
        Loop card = test::loop(QStringLiteral("owed:meeting:1"), Loop::Kind::followUp);
        PromiseRef promise;
        promise.meeting = QStringLiteral("Budget review");
        promise.meetingEnd = local(day(2), 17, 0);
        card.promise = promise;
        // 172800 seconds are 48 hours, so Wednesday 12 June 17:00 becomes Friday 14 June 17:00.
        // The due day stays unset, and the tests that set one have to account for the different
        // moment it gives.
        card.snoozedUntil = promise.meetingEnd + 172800;
        return card;
    }
    // Moves the model's clock before asking for the line. The clock stays there afterwards, so
    // each row brings its own moment.
    std::optional<QString> lineAt(const Loop& card, Timestamp now) {
        test::setNow(model, now);
        return triage::watchingLine(model, card);
    }
};

TEST(WatchedWaits, TheLineNamesTheDayWaitedFor) {
    Watch w;
    const Loop wait = Watch::waitByFriday();
    const Loop owed = Watch::owedFromMeeting();
    // A wait that comes back on Saturday at 9:00 is shown by the day before, the Friday asked
    // about, while the meeting card's 17:00 moment is shown by its own day. From Monday 3 June
    // that Friday is 11 days off, so the line gives a date instead of a weekday. The end is
    // exclusive: at 8:59 there is still a line, at 9:00 there is none.
    const struct {
        const char* name;
        const Loop& card;
        Timestamp now;
        std::optional<QString> line;
    } rows[] = {
        {"Monday: the Friday waited for", wait, local(day(0), 10, 0), QStringLiteral("Watching until Friday")},
        {"Thursday", wait, local(day(3), 10, 0), QStringLiteral("Watching until tomorrow")},
        {"Friday before midnight", wait, local(day(4), 23, 59), QStringLiteral("Watching until this morning")},
        {"Saturday before nine", wait, local(day(5), 8, 59), QStringLiteral("Watching until this morning")},
        {"Saturday at nine: back on the list", wait, local(day(5), 9, 0), std::nullopt},
        {"a week and more ahead", wait, local(day(-7), 10, 0), QStringLiteral("Watching until Jun 14")},
        {"a moment not at nine: its own day", owed, local(day(2), 18, 0), QStringLiteral("Watching until Friday")},
        {"the same day, in the afternoon", owed, local(day(4), 15, 0), QStringLiteral("Watching until this morning")},
    };
    for (const auto& r : rows)
        EXPECT_EQ(w.lineAt(r.card, r.now), r.line) << r.name;
}

TEST(WatchedWaits, OnlyAnOpenFollowUpPutOffToTheSystemsOwnMomentIsWatched) {
    Watch w;
    test::setNow(w.model, local(day(0), 10, 0));
    // Two hours before the model's clock, so the mail has already arrived while its check moment
    // has to lie ahead for the card to be watched.
    const Timestamp owedAt = local(day(0), 8, 0);
    // Each row builds its own card from a watched one and changes what it is about, so no change
    // leaks into another row. Only the moment itself counts, not whether it was moved: an hour
    // added gives Saturday 10:00 and ends the watch, while adding and taking away the same hour
    // leaves it watched.
    const struct {
        const char* name;
        std::function<Loop()> card;
        bool watched;
    } rows[] = {
        {"a wait", [] { return Watch::waitByFriday(); }, true},
        {"put off an hour later", [] { Loop c = Watch::waitByFriday(); *c.snoozedUntil = *c.snoozedUntil + 3600; return c; }, false},
        {"put off back to the moment", [] { Loop c = Watch::waitByFriday(); *c.snoozedUntil = *c.snoozedUntil + 3600 - 3600; return c; }, true},
        {"waiting on the person", [] { Loop c = Watch::waitByFriday(); c.setAsideForThem = local(day(0), 9, 0); return c; }, false},
        {"done", [] { Loop c = Watch::waitByFriday(); c.status = Loop::Status::done; return c; }, false},
        {"being sent", [] { Loop c = Watch::waitByFriday(); c.status = Loop::Status::sending; return c; }, true},
        {"a reply", [] { Loop c = Watch::waitByFriday(); c.kind = Loop::Kind::reply; return c; }, false},
        {"a follow-up put off by the user", [] { Loop c = Watch::waitByFriday(); c.askedBy.reset(); return c; }, false},
        {"owed from a meeting without a due day", [] { return Watch::owedFromMeeting(); }, true},
        {"owed from a meeting, due Saturday: the later moment",
         [] {
             Loop c = Watch::owedFromMeeting();
             // Due Saturday 15 June 12:00, the card is checked the next morning, Sunday 16 June
             // 9:00. That is later than the 48-hour moment on Friday 17:00, so it is the one that
             // must match.
             c.promise->dueDate = local(day(5), 12, 0);
             c.snoozedUntil = nextMorningAtNine(*c.promise->dueDate, Calendar::current());
             return c;
         },
         true},
        {"owed from a meeting, due Saturday, put off to 48 hours",
         [] {
             Loop c = Watch::owedFromMeeting();
             // Only the due day changes here. The card is still put off to Friday 17:00, but the
             // due day now calls for Sunday 9:00, so the two differ and the card is not watched.
             c.promise->dueDate = local(day(5), 12, 0);
             return c;
         },
         false},
        {"owed by mail at its check moment",
         [owedAt] {
             Loop c = test::loop(QStringLiteral("owed:email:<m1>"), Loop::Kind::followUp);
             c.receivedAt = owedAt;
             // The promise has to exist before its fields can be set. For something owed by mail,
             // the meeting end holds the time the mail arrived.
             c.promise = PromiseRef{};
             c.promise->meetingEnd = owedAt;
             // The moment comes from the same function the application provides, with no due day,
             // so this row does not repeat its arithmetic.
             c.snoozedUntil = triage::owedCheckDate(std::nullopt, owedAt);
             return c;
         },
         true},
        {"owed without a promise",
         [] {
             // The card keeps its put-off moment and its id, but without the promise there is
             // nothing to derive the system's moment from.
             Loop c = Watch::owedFromMeeting();
             c.promise.reset();
             return c;
         },
         false},
    };
    for (const auto& r : rows) {
        // Both functions are asked about the same card, and they must agree: a card has a line
        // exactly when it has a watched moment.
        const Loop card = r.card();
        EXPECT_EQ(triage::watchedUntil(w.model, card).has_value(), r.watched) << r.name;
        EXPECT_EQ(triage::watchingLine(w.model, card).has_value(), r.watched) << r.name;
    }
}

TEST(WatchedWaits, TheListIsInWatchedOrderWithEqualMomentsInListOrder) {
    Watch w;
    test::setNow(w.model, local(day(0), 10, 0));
    // Added first but due back on Saturday 9:00, so it has to come after the meeting card, whose
    // moment is Friday 17:00.
    addLoop(w.model, Watch::waitByFriday("late"));
    Loop early = Watch::owedFromMeeting();
    addLoop(w.model, early);
    // An ordinary card that is not a follow-up, which must not show up in the result.
    addLoop(w.model, test::loop(QStringLiteral("reply")));
    // Has the same Saturday 9:00 moment as the first card added. The two must keep their list
    // order, so a sort that shuffles equal moments would break this.
    addLoop(w.model, Watch::waitByFriday("late-too"));
    std::vector<QString> ids;
    for (const Loop& card : triage::watchedWaits(w.model))
        ids.push_back(card.id);
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("owed:meeting:1"), QStringLiteral("late"),
                                         QStringLiteral("late-too")}));
}

} // namespace
} // namespace brx::watched_waits_test
