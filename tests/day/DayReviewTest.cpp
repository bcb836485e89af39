// The day review: when it exists, what it counts of the day's closings,
// arrivals and agent work, what waits tomorrow, and when it has nothing to
// tell. New York and Berlin time on a fake clock; wind-down 16:30.

#include "day/DayReview.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace day_review_test {
namespace {

using K = Loop::Kind;

// 2025-06-11 is a Wednesday.
const QDate kDay(2025, 6, 11);

// Clock time on the test's Wednesday, moved by whole calendar days: at(0, 0, 1) is the midnight
// that begins Thursday, and at(9, 0, -3) is Sunday morning.
Timestamp at(int h, int mi, int dayOffset = 0) { return test::local(kDay.addDays(dayOffset), h, mi); }

// Received three days before, so a closing made here does not also count as an arrival; a test
// wanting both overwrites receivedAt. The resolution text matters, since "Sent" and "Marked done"
// are counted differently.
Loop closedLoop(const char* id, K kind, const char* resolution, Timestamp closedAt) {
    Loop l = test::loop(QString::fromLatin1(id), kind);
    l.status = Loop::Status::done;
    l.closedAt = closedAt;
    l.resolution = QString::fromUtf8(resolution);
    l.counterpart = QStringLiteral("Ann Lee");
    l.title = QString::fromLatin1(id);
    l.receivedAt = at(9, 0, -3);
    return l;
}

// Starts from a ranked reply and then changes the kind. The shared default title and counterpart
// matter: two promises made here read alike, which the due lines rely on.
Loop openLoop(const char* id, K kind, const char* title = "Deck") {
    Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, at(9, 0, -3));
    l.kind = kind;
    l.title = QString::fromLatin1(title);
    l.counterpart = QStringLiteral("Ann Lee");
    l.counterpartEmail = QStringLiteral("ann@example.com");
    return l;
}

Loop openPromiseDue(const char* id, Timestamp due) {
    Loop l = openLoop(id, K::promise);
    PromiseRef p;
    p.dueDate = due;
    l.promise = p;
    return l;
}

Loop openReplyAskedBy(const char* id, Timestamp askedBy) {
    Loop l = openLoop(id, K::reply);
    l.askedBy = askedBy;
    return l;
}

// The id comes from the time in seconds, so two entries for the same moment would share one.
// Without a card id the entry has no card at all, a case the agent count treats on its own.
Activity sentEntry(Timestamp when, const std::optional<QString>& cardId) {
    Activity a;
    a.id = QStringLiteral("a-%1").arg(when.seconds);
    a.at = when;
    a.kind = Activity::Kind::sent;
    if (cardId) {
        Loop card = test::loop(*cardId);
        a.card = card;
    }
    return a;
}

// Starts at 17:00, half an hour past the wind-down, so the day counts as over unless a test moves
// the clock or sets an override.
struct ReviewWorld : test::DayWorld {
    explicit ReviewWorld(const char* zone) : DayWorld(zone) { start(at(17, 0)); }

    // An override belongs to a day, so the two values are set together. The day is taken from noon
    // of the test's date, not from the model's clock. Passing nullopt lifts the override, though
    // the day stays set.
    void endOverride(std::optional<bool> ended) {
        dayState(*model).setShutdownOverride(ended);
        dayState(*model).setShutdownOverrideDay(Calendar::current().dayNumber(at(12, 0)));
    }
};

const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

TEST(DayReview, ExistsOnlyOnceTheWorkDayIsOver) {
    struct Case {
        int h, mi;
        std::optional<bool> ended;
        bool review;
    };
    // 16:29 against 16:30 shows that the wind-down minute itself already counts as over. An
    // override wins in both directions: false keeps 17:00 running, and true ends the day at noon.
    const Case cases[] = {
        {16, 29, std::nullopt, false}, {16, 30, std::nullopt, true}, {15, 0, std::nullopt, false},
        {17, 0, false, false},         {12, 0, true, true},          {23, 59, std::nullopt, true},
    };
    for (const char* zone : kZones)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << zone << " " << c.h << ":" << c.mi);
            ReviewWorld w(zone);
            // Closed at 10:00, before the earliest case at noon, so there is something to tell in
            // each case. Otherwise a missing review could mean an empty day instead of a running
            // one.
            coreState(*w.model).setLoops({closedLoop("g:sent", K::reply, "Sent", at(10, 0))});
            // Tests whether an override is given, not its value: the case holding false still gets
            // in here.
            if (c.ended)
                w.endOverride(c.ended);
            test::setNow(*w.model, at(c.h, c.mi));
            EXPECT_EQ(day::dayReview(*w.model).has_value(), c.review);
        }
}

TEST(DayReview, CountsTheDaysClosingsArrivalsAndWhatWaitsTomorrow) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ReviewWorld w(zone);
        Loop cameInClosed = closedLoop("g:new", K::reply, "Sent", at(11, 0));
        // Overwriting the received time makes this loop both an arrival and a closing of today,
        // the single one behind cameIn.
        cameInClosed.receivedAt = at(10, 0);
        Loop laterToday = openLoop("g:later", K::reply);
        laterToday.receivedAt = at(20, 0); // after now: not in yet
        // Six of these closed today; g:yesterday falls outside. The two promises due tomorrow read
        // the same and merge into one line, and g:asked-tomorrow gives the other. The loops asked
        // for yesterday or in two days add no line.
        coreState(*w.model).setLoops({
            closedLoop("g:sent", K::reply, "Sent", at(10, 0)),
            closedLoop("g:marked", K::reply, "Marked done", at(10, 30)),
            closedLoop("quiet:1", K::promise, "Marked done", at(11, 30)),
            closedLoop("promise:1", K::promise, "Marked done", at(12, 0)),
            closedLoop("g:follow", K::followUp, "Ann replied", at(13, 0)),
            closedLoop("g:yesterday", K::reply, "Sent", at(23, 0, -1)),
            cameInClosed,
            openPromiseDue("promise:due1", at(9, 0, 1)),
            openPromiseDue("promise:due2", at(15, 0, 1)), // the same line as due1
            openReplyAskedBy("g:asked-tomorrow", at(12, 0, 1)),
            openReplyAskedBy("g:asked-later", at(12, 0, 2)),
            openReplyAskedBy("g:overdue", at(12, 0, -1)),
            laterToday,
        });
        Meeting midnight = test::halfHourMeeting(QStringLiteral("midnight"), at(0, 0, 1));
        Meeting morning = test::halfHourMeeting(QStringLiteral("morning"), at(10, 0, 1));
        // A meeting belongs to the day it starts: this one runs until 1:00 tomorrow but starts at
        // 23:00 today, so it is left out, while the one at 0:00 sharp is in.
        Meeting overnight = test::halfHourMeeting(QStringLiteral("overnight"), at(23, 0));
        overnight.end = at(1, 0, 1);
        Meeting later = test::halfHourMeeting(QStringLiteral("later"), at(10, 0, 2));
        // Passed out of order, while the review must list midnight before morning.
        coreState(*w.model).setMeetings({morning, overnight, later, midnight});
        test::setNow(*w.model, at(17, 0));

        const std::optional<day::DayReview> review = day::dayReview(*w.model);
        ASSERT_TRUE(review);
        EXPECT_EQ(review->replies, 2);      // "Sent" twice; "Marked done" is not a reply
        EXPECT_EQ(review->promisesKept, 1); // "quiet:" is the finders' own
        EXPECT_EQ(review->heardBack, 1);
        // g:sent, g:marked, quiet:1, promise:1, g:follow and g:new. The finders' own closing
        // counts here although it is not a promise kept.
        EXPECT_EQ(review->closed, 6);
        EXPECT_EQ(review->wentOut, 6);
        ASSERT_EQ(review->closedItems.size(), 6u);
        EXPECT_EQ(review->closedItems.front().id, QStringLiteral("g:follow")); // newest first
        EXPECT_EQ(review->cameIn, 1);
        // In the needs-you list's order: replies come before promises.
        EXPECT_EQ(review->dueTomorrow,
                  (TextList{QStringLiteral("an answer for Ann"), QStringLiteral("\u201CDeck\u201D for Ann")}));
        ASSERT_EQ(review->tomorrow.size(), 2u);
        EXPECT_EQ(review->tomorrow[0].id, QStringLiteral("midnight"));
        EXPECT_EQ(review->tomorrow[1].id, QStringLiteral("morning"));
        EXPECT_EQ(review->stillOut, qint64(needsYou(*w.model).size()));
        // Matching the model's own list would also hold if both were empty, so a floor makes sure
        // the open loops are really there.
        EXPECT_GE(review->stillOut, 5);
        EXPECT_EQ(review->byAgents, 0);
    }
}

TEST(DayReview, AgentWorkCountsEachItemOnceAndOnlyToday) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ReviewWorld w(zone);
        Loop ran = closedLoop("promise:ran", K::promise, "Marked done", at(11, 0));
        ran.agentRun = AgentRun{QStringLiteral("claudeCode"), QStringLiteral("s"), QStringLiteral("/"), at(10, 0)};
        // Agent work is marked here by the promise's workAgent, where the loop above carries an
        // agentRun. Either one must count.
        Loop worked = closedLoop("promise:worked", K::promise, "Marked done", at(12, 0));
        PromiseRef p;
        p.workAgent = QStringLiteral("codex");
        worked.promise = p;
        // Has a run but is still open and has no send, so it must add nothing.
        Loop openRun = openLoop("promise:open", K::promise);
        openRun.agentRun = ran.agentRun;
        coreState(*w.model).setLoops(
            {ran, worked, openRun, closedLoop("g:plain", K::reply, "Sent", at(13, 0))});
        listState(*w.model).setActivity({
            sentEntry(at(11, 0), QStringLiteral("promise:ran")), // sent and closed: once
            sentEntry(at(14, 0), std::nullopt),                  // no card: still a send
            sentEntry(at(23, 0, -1), QStringLiteral("g:plain")), // yesterday
            sentEntry(at(18, 0), QStringLiteral("g:plain")),     // after now
        });
        test::setNow(*w.model, at(17, 0));
        const std::optional<day::DayReview> review = day::dayReview(*w.model);
        ASSERT_TRUE(review);
        // The send for promise:ran and that loop's closing share an id and make one; the send
        // without a card makes two; promise:worked, closed with no send, makes three.
        EXPECT_EQ(review->byAgents, 3); // two sends today + "promise:worked"
    }
}

TEST(DayReview, NothingToTellGivesNoReviewWhateverStaysOpen) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ReviewWorld w(zone);
        std::vector<Loop> open;
        // Ten open replies, none received today, show that open work alone does not bring a
        // review.
        for (int i = 0; i < 10; ++i)
            open.push_back(openLoop(qPrintable(QStringLiteral("g:%1").arg(i)), K::reply));
        open.push_back(closedLoop("g:yesterday", K::reply, "Sent", at(12, 0, -1)));
        coreState(*w.model).setLoops(open);
        // Like yesterday's closing and send, this lies just out of range: tomorrow is empty and
        // the meeting is the day after.
        coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("day after"), at(9, 0, 2))});
        listState(*w.model).setActivity({sentEntry(at(12, 0, -1), std::nullopt)});
        test::setNow(*w.model, at(17, 0));
        EXPECT_FALSE(day::dayReview(*w.model));
        // Built by hand because dayReview gives nothing to inspect here. Neither the sent count
        // nor the open count makes a review worth telling.
        day::DayReview onlyOpen;
        onlyOpen.wentOut = 3;
        onlyOpen.stillOut = 10;
        EXPECT_TRUE(onlyOpen.isEmpty());
    }
}

// The review is kept between asks, and each change of what it counts, of
// the day's end or of the moment gives a fresh one.
TEST(DayReview, AKeptReviewFollowsEveryChangeOfWhatItCounts) {
    ReviewWorld w(kZones[0]);
    // Kept in a local list because setLoops takes the full set, so adding a closing means passing
    // the earlier one again.
    std::vector<Loop> loops{closedLoop("g:sent", K::reply, "Sent", at(10, 0))};
    coreState(*w.model).setLoops(loops);
    ASSERT_TRUE(day::dayReview(*w.model));
    // Nothing changed since the line above, so this asks for the same review a second time.
    EXPECT_EQ(day::dayReview(*w.model)->closed, 1);

    loops.push_back(closedLoop("g:two", K::reply, "Sent", at(11, 0)));
    coreState(*w.model).setLoops(loops);
    EXPECT_EQ(day::dayReview(*w.model)->closed, 2);

    // Each step from here changes one source and leaves the clock alone, so a fresh number must
    // come from that change.
    listState(*w.model).setActivity({sentEntry(at(12, 0), std::nullopt)});
    EXPECT_EQ(day::dayReview(*w.model)->byAgents, 1);

    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("Standup"), at(9, 0, 1))});
    EXPECT_EQ(day::dayReview(*w.model)->tomorrow.size(), 1u);

    w.endOverride(false);
    EXPECT_FALSE(day::dayReview(*w.model));
    // Lifting the override hands the decision back to the wind-down time, and at 17:00 that brings
    // the review back.
    w.endOverride(std::nullopt);
    ASSERT_TRUE(day::dayReview(*w.model));

    // The clock goes backwards with the data untouched, so a review kept from 17:00 must not be
    // handed out at 16:00.
    test::setNow(*w.model, at(16, 0));
    EXPECT_FALSE(day::dayReview(*w.model)) << "before the wind-down again";
    // At 9:00 a new day is running: its own wind-down is still ahead, and yesterday's review must
    // not linger.
    test::setNow(*w.model, at(9, 0, 1));
    EXPECT_FALSE(day::dayReview(*w.model)) << "the next morning";
}

} // namespace
} // namespace day_review_test
} // namespace brx
