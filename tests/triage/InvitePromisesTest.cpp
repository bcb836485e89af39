// Promises to send an invite: which titles are such promises, closing them
// on an invite the calendar shows (with Undo taking the history entry back)
// or right after a booking, and the time a sent reply settled on that the
// card offers to send the invite for.

#include "triage/InvitePromises.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"

#include "triage/PickedSlot.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "day/UndoLast.h"
#include "tests/support/ActingModel.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace brx::invite_promises {
namespace {

using test::q;
using test::t0;

// Timestamps in these tests are shifted by plain seconds, so an hour is 3600 and a day is 24 *
// kHour.
constexpr double kHour = 3600;

// An open promise to Dana, made at `madeAt`, titled `title`.
Loop promiseTo(const char* id, const char* title, Timestamp madeAt = t0 - 2 * kHour) {
    Loop card;
    card.id = q(id);
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::promise;
    card.title = q(title);
    card.counterpart = q("Dana Reyes");
    card.counterpartEmail = q("Dana@Acme.com");
    card.receivedAt = madeAt;
    PromiseRef ref;
    // The tests read this field back as the moment the promise was made. receivedAt holds the same
    // value.
    ref.meetingEnd = madeAt;
    card.promise = ref;
    return card;
}

// An invite has a list of guests, here of one. The default guest is Dana in lower case; pass
// another address for an invite that must not close her card.
SentInvite invite(const char* id, const char* title, Timestamp sentAt, const char* guest = "dana@acme.com") {
    return SentInvite{q(id), q(title), sentAt, {q(guest)}};
}

// A reply to Dana sent at `closedAt` with `draft`.
Loop sentReply(const char* id, Timestamp closedAt, const char* draft) {
    // A reply counts as sent through its status, its resolution and its closing time taken
    // together. The last test of these takes them away one at a time.
    Loop card;
    card.id = q(id);
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::reply;
    card.status = Loop::Status::done;
    card.counterpart = q("Dana Reyes");
    card.counterpartEmail = q("dana@ACME.com");
    card.resolution = q("Sent to Dana");
    card.closedAt = closedAt;
    card.draft = q(draft);
    return card;
}

TEST(InvitePromises, WhichTitlesPromiseAnInvite) {
    // Each phrase is paired with near misses. "calendar" must begin its word, so "Recalendar"
    // fails; "Invites" and "Scheduled" fail because the whole word has to match. "Set up" needs a
    // call or time after it, so a lunch fails, and "Book" needs a meeting, so flights fail.
    const struct {
        const char* title;
        bool promise;
    } rows[] = {
        {"Send them the calendar link", true},
        {"Recalendar the review", false},
        {"Send Dana an invite", true},
        {"Invites for the offsite", false},
        {"SCHEDULE the demo", true},
        {"Scheduled the demo", false},
        {"Set up a call with Dana", true},
        {"set up some time next week", true},
        {"Set up time", true},
        {"Set up a lunch", false},
        {"Book a meeting room for Dana", true},
        {"Book the flights", false},
        {"Send the deck", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        // The card is the same for each row apart from its title, so the title alone decides the
        // answer.
        EXPECT_EQ(triage::isInvitePromise(promiseTo("p", r.title)), r.promise);
    }
    // Three cards with a title that promises an invite, each spoiled in one way: a demo card, a
    // closed one, and a reply instead of a promise.
    Loop demo = promiseTo("p", "Send an invite");
    demo.isDemo = true;
    Loop done = promiseTo("p", "Send an invite");
    done.status = Loop::Status::done;
    Loop reply = promiseTo("p", "Send an invite");
    reply.kind = Loop::Kind::reply;
    for (const Loop& l : {demo, done, reply})
        EXPECT_FALSE(triage::isInvitePromise(l));

    const QString forty = q("A title of exactly forty characters long");
    // Guards the literal: if an edit changed its length, the next two checks would no longer sit
    // on either side of the limit.
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(triage::sentInviteText(forty), q("Sent the invite: ") + forty);
    // With 41 characters the title is cut: 39 of them stay, the space after "lon" goes, and the
    // ellipsis follows the last letter directly.
    EXPECT_EQ(triage::sentInviteText(q("A title of exactly forty characters lon g")),
              q("Sent the invite: A title of exactly forty characters lon…"));
}

TEST(InvitePromises, TheEarliestInviteSentAfterThePromiseClosesItWithUndo) {
    test::ActingModel w;
    const Loop promise = promiseTo("promise:1", "Send Dana an invite");
    const Loop other = promiseTo("promise:2", "Set up a call with Ben");
    Loop ben = other;
    // Only the address changes. The name on this card is still Dana Reyes, so its staying open
    // shows that the guest's address decides.
    ben.counterpartEmail = q("ben@acme.com");
    coreState(*w.model).setLoops({promise, ben});
    const Timestamp made = promise.promise->meetingEnd;

    // Sent before the promise, or to someone else: nothing closes.
    triage::keepInvitePromises(*w.model, {invite("e0", "Old sync", made - 1), invite("e1", "Lunch", made + 5, "cy@acme.com")});
    // e0 has the right guest but was sent a second too early, and e1 has the right time but the
    // wrong guest. Either one slipping through would close the card.
    EXPECT_EQ(findLoop(*w.model, promise.id)->status, Loop::Status::open);

    // A second after it: the earlier of two invites gives the text.
    triage::keepInvitePromises(*w.model, {invite("e2", "Roadmap chat", made + 60), invite("e3", "Kickoff", made + 1)});
    // Read from the model, since the local promise is a copy that stays open whatever happens.
    const Loop& closed = *findLoop(*w.model, promise.id);
    EXPECT_EQ(closed.status, Loop::Status::done);
    // e2 comes first in the list but was sent at made + 60, while e3 was sent at made + 1. The
    // sending time picks Kickoff, not the position in the list.
    EXPECT_EQ(closed.resolution, q("Sent the invite: Kickoff"));
    EXPECT_EQ(findLoop(*w.model, ben.id)->status, Loop::Status::open);
    ASSERT_EQ(listState(*w.model).activity().size(), 1u);
    const Activity entry = listState(*w.model).activity().back();
    EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn);
    EXPECT_EQ(entry.text, q("Sent the invite: Kickoff"));
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_TRUE(coreState(*w.model).toast()->canUndo());
    // The toast carries the id of the history entry written along with it. That ties the two
    // together, and after Undo below both the closing and the entry are gone.
    EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{entry.id});

    // Undo brings the card back and takes the history entry back.
    sending::undoLast(*w.model);
    EXPECT_EQ(findLoop(*w.model, promise.id)->status, Loop::Status::open);
    EXPECT_TRUE(listState(*w.model).activity().empty());
}

TEST(InvitePromises, ACardBroughtBackClosesOnlyOnALaterInvite) {
    test::ActingModel w;
    Loop promise = promiseTo("promise:1", "Send Dana an invite");
    const Timestamp made = promise.promise->meetingEnd;
    // The card came back an hour after the promise was made, so an invite has two times to be
    // measured against: made and made + 3600.
    promise.broughtBackAt = made + kHour;
    coreState(*w.model).setLoops({promise});
    // Sent 60 seconds after the promise, but long before the card came back at 3600, so this
    // invite must not close it a second time.
    triage::keepInvitePromises(*w.model, {invite("e1", "Kickoff", made + 60)});
    EXPECT_EQ(findLoop(*w.model, promise.id)->status, Loop::Status::open);
    triage::keepInvitePromises(*w.model, {invite("e1", "Kickoff", made + 60), invite("e2", "Second try", made + 2 * kHour)});
    // The earliest invite after the promise was sent before the card came
    // back, so it is still the one that decides.
    EXPECT_EQ(findLoop(*w.model, promise.id)->status, Loop::Status::open);
    // The same e2 closes the card once e1 is off the list. It is now the earliest invite after the
    // promise, and made + 7200 lies past the return at made + 3600.
    triage::keepInvitePromises(*w.model, {invite("e2", "Second try", made + 2 * kHour)});
    EXPECT_EQ(findLoop(*w.model, promise.id)->resolution, q("Sent the invite: Second try"));
}

TEST(InvitePromises, ABookingClosesEveryPromiseToThatPersonWithinADay) {
    test::ActingModel w;
    const Loop reply = sentReply("reply:1", t0 - kHour, "Tuesday works");
    // The reply went out at t0 - 1 h. This promise is 23 hours older and the next one an hour
    // newer, so the day is counted in both directions.
    const Loop near = promiseTo("promise:1", "Send Dana an invite", t0 - kHour - 23 * kHour);
    const Loop alsoNear = promiseTo("promise:2", "Set up a call with Dana", t0);
    // Exactly 24 hours before the reply is already too far: the limit itself is outside the
    // window.
    const Loop far = promiseTo("promise:3", "Book a meeting with Dana", t0 - kHour - 24 * kHour);
    // Right person and right time, so only the title keeps this card open.
    const Loop notAPromise = promiseTo("promise:4", "Send Dana the deck", t0);
    coreState(*w.model).setLoops({reply, near, alsoNear, far, notAPromise});
    triage::keepInvitePromisesAfterBooking(*w.model, q("DANA@acme.com"), q("Planning"), reply);
    for (const Loop* l : {&near, &alsoNear}) {
        EXPECT_EQ(findLoop(*w.model, l->id)->status, Loop::Status::done) << l->id.toStdString();
        EXPECT_EQ(findLoop(*w.model, l->id)->resolution, q("Sent the invite: Planning"));
    }
    for (const Loop* l : {&far, &notAPromise})
        EXPECT_EQ(findLoop(*w.model, l->id)->status, Loop::Status::open) << l->id.toStdString();
    // Unlike the closing on an invite seen in the calendar, this one shows no toast of its own. It
    // still writes one history entry for each of the two cards it closes.
    EXPECT_FALSE(coreState(*w.model).toast());
    EXPECT_EQ(listState(*w.model).activity().size(), 2u);
}

TEST(InvitePromises, TheSlotComesFromTheLatestReplyThatNamesItsDay) {
    // The drafts name days in English, in full and short, so the locale is fixed for the test.
    test::ScopedLocale locale;
    // Which weekday a moment falls on depends on the time zone. It is fixed before any date is
    // worked out below.
    test::ScopedTimeZone zone("America/New_York");
    test::ActingModel w;
    // t0 is a Wednesday; the settledOn are next Tuesday and Wednesday at 10:00.
    const QDate today = QDateTime::fromSecsSinceEpoch(qint64(t0.unixSeconds())).date();
    // Half an hour from 10:00 local time, that many days after today. Going through the calendar
    // date keeps it at 10:00 even if the clocks change in between.
    const auto at = [&](int days) {
        return DateInterval{
            Timestamp::fromUnixSeconds(double(QDateTime(today.addDays(days), QTime(10, 0)).toSecsSinceEpoch())),
            1800};
    };
    // Qt counts Monday as 1, so 3 is Wednesday. Were t0 moved to another weekday, at(6) and at(7)
    // would no longer be the Tuesday and Wednesday the drafts name.
    ASSERT_EQ(today.dayOfWeek(), 3);
    const DateInterval tuesday = at(6);
    const DateInterval wednesday = at(7);

    const Loop promise = promiseTo("promise:1", "Send Dana an invite", t0);
    const Loop newest = sentReply("reply:new", t0 + 2 * kHour, "Wednesday works for me");
    const Loop older = sentReply("reply:old", t0 + kHour, "How about Tue?");
    const Loop oldest = sentReply("reply:oldest", t0 - kHour, "Wed 10am?");
    std::map<QString, DateInterval> settledOn{
        {newest.id, tuesday}, {older.id, tuesday}, {oldest.id, wednesday}};
    // Answers from the map in place of the real lookup, and gives nothing for a reply that isn't
    // in it. It holds settledOn by reference, so it must not outlive this test.
    day::setPickedSlotReader([&](const AppModel&, const Loop& reply) -> std::optional<DateInterval> {
        if (auto found = settledOn.find(reply.id); found != settledOn.end())
            return found->second;
        return std::nullopt;
    });
    // Stored out of order on purpose, so that the latest reply has to be found by its closing
    // time.
    coreState(*w.model).setLoops({promise, oldest, newest, older});

    // The newest reply's slot is a Tuesday its draft does not name: the next
    // older one gives the slot.
    std::optional<triage::PromisedInvite> got = triage::inviteSlot(*w.model, promise);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cardId, older.id);
    EXPECT_EQ(got->slot, tuesday);

    // Its booking waiting out its undo time takes it out; the oldest is next.
    dayState(*w.model).mutateBookingAt([&](TextMap<PendingBooking>& b) { b[older.id] = PendingBooking{}; });
    // The newest reply is still passed over for its day, and the next has a booking waiting. The
    // oldest was sent an hour before the promise and still counts.
    got = triage::inviteSlot(*w.model, promise);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cardId, oldest.id);

    // A slot that has begun gives nothing.
    coreState(*w.model).exactNow = wednesday.start;
    // Now equals the start of the slot exactly, which already counts as begun. The Tuesday slots
    // lie a day further back.
    EXPECT_FALSE(triage::inviteSlot(*w.model, promise));
    day::setPickedSlotReader({});
}

TEST(InvitePromises, ASentReplyCountsWithinADayOfThePromise) {
    test::ActingModel w;
    const Loop promise = promiseTo("promise:1", "Send Dana an invite", t0);
    const QString dana = q("dana@acme.com");
    // Rows around a one-day limit: 23 h 59 min is 86340 seconds and counts, 86400 does not. The
    // later rows sit at the promise's own time and change one thing each, so that one thing
    // explains the refusal. The drafts are empty because their text plays no part here.
    const struct {
        const char* name;
        Loop reply;
        bool counts;
    } rows[] = {
        {"23 h 59 min after", sentReply("r", t0 + 23 * kHour + 59 * 60, ""), true},
        {"24 h after", sentReply("r", t0 + 24 * kHour, ""), false},
        {"23 h 59 min before", sentReply("r", t0 - 23 * kHour - 59 * 60, ""), true},
        {"no closing time", [] {
             Loop l = sentReply("r", t0, "");
             // Without a closing time there is nothing to measure the day from, so the reply
             // doesn't count, although it is done and was sent.
             l.closedAt.reset();
             return l;
         }(), false},
        {"not sent", [] {
             Loop l = sentReply("r", t0, "");
             l.resolution = q("Dismissed");
             return l;
         }(), false},
        {"still open", [] {
             Loop l = sentReply("r", t0, "");
             l.status = Loop::Status::open;
             return l;
         }(), false},
        {"to someone else", [] {
             Loop l = sentReply("r", t0, "");
             l.counterpartEmail = q("ben@acme.com");
             return l;
         }(), false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(triage::isSentReply(*w.model, r.reply, dana, promise), r.counts) << r.name;
}

} // namespace
} // namespace brx::invite_promises
