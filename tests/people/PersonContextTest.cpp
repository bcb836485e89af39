/*
 * Checks the block that a card shows about its person: the next meeting, other open items and how
 * quickly each side replies. Loops, meetings and relationships are put into the model's core and
 * list state, and a context model built for one card's id turns them into lines of text, symbol
 * and item to open. Opening a line acts back on the same state, by moving the focus or opening the
 * person's page. Clock, time zone and locale are all fixed, since the meeting texts depend on
 * them.
 */
#include "people/PersonContext.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Relationship.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace brx::personContextTest {
namespace {

using people::PersonContextModel;
using test::q;

// Tuesday 2026-05-12 15:00 in New York (19:00 UTC).
const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);
// Timestamps here are shifted in seconds, so hours are multiplied by this first.
constexpr double kHour = 3600;

// Each loop shares one name and address, which is what ties it to the card's person. Only id,
// kind, age and rank differ, and the id is also the title, so the expected lines show which loop
// they came from.
Loop withDana(const char* id, Loop::Kind kind, double hoursAgo = 1, double rank = 0.5) {
    Loop l = test::loop(q(id), kind);
    l.counterpart = q("Dana Whitfield");
    l.counterpartEmail = q("dana@acme.com");
    l.title = q(id);
    l.rank = rank;
    l.receivedAt = kNow - hoursAgo * kHour;
    return l;
}

// Locale and zone are declared before the model, so they are in force before it is built and are
// put back only after it is gone.
class PersonContextTest : public ::testing::Test {
  protected:
    PersonContextTest() { test::setNow(model, kNow); }
    QStringList texts(const QString& cardId) {
        // A new context is built on each call, so the lines reflect the state as it stands now and
        // not an earlier update.
        PersonContextModel context(model, cardId);
        QStringList out;
        for (const QVariant& line : context.lines())
            out << line.toMap().value(q("text")).toString();
        return out;
    }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Four ways to end up without a block: Dana's card has no second item, the agent's counterpart is
// no person, a blank name is nobody, and the last id belongs to no loop at all. The other loops in
// the list must not count as hers.
TEST_F(PersonContextTest, NoBlockWithoutAPersonOrWithNothingElseOpen) {
    Loop agent = test::loop(q("agent:1"), Loop::Kind::reply, Loop::Source::claudeCode);
    agent.counterpart = q("Claude");
    Loop blank = test::loop(q("gmail:blank"), Loop::Kind::reply);
    blank.counterpart = q("");
    coreState(model).setLoops({withDana("gmail:card", Loop::Kind::reply), agent, blank});
    for (const char* id : {"gmail:card", "agent:1", "gmail:blank", "gmail:gone"}) {
        SCOPED_TRACE(id);
        PersonContextModel context(model, q(id));
        EXPECT_FALSE(context.shown());
        EXPECT_TRUE(context.lines().isEmpty());
    }
}

// Six other items: the first four in the ledger's order (owed by rank,
// then promised, then waits oldest first, then reminders) with the card's own left out,
// the meeting first and the reply phrases last.
TEST_F(PersonContextTest, FourOtherItemsAfterTheMeetingAndThenTheReplyPhrases) {
    // The card has the highest rank, 0.99, and would lead the list if it weren't left out. Rank
    // then puts 0.6 before 0.5, the promise comes third, and of the two waits the one from 6 hours
    // ago beats the one from 5. That fills the four places, so follow:1 and the reminder drop out.
    coreState(model).setLoops({
        withDana("gmail:card", Loop::Kind::reply, 1, 0.99),
        withDana("gmail:owed", Loop::Kind::reply, 2, 0.6),
        withDana("github-changes:1", Loop::Kind::review, 3, 0.5),
        withDana("promise:1", Loop::Kind::promise, 4),
        withDana("follow:1", Loop::Kind::followUp, 5),
        withDana("follow:2", Loop::Kind::followUp, 6),
        withDana("reminder:1", Loop::Kind::reminder, 7),
    });
    coreState(model).setMeetings(
        {test::halfHourMeeting(q("Planning"), kNow + 2 * kHour, {q("dana@acme.com")})});
    // Two hours reads as "within a few hours" and thirty as "within a few days", one phrase for
    // each direction.
    Relationship r;
    r.answered = 4;
    r.yourReplyTime = 2 * kHour;
    r.theyAnswered = 3;
    r.theirReplyTime = 30 * kHour;
    listState(model).setRelationships({{q("dana@acme.com"), r}});

    PersonContextModel context(model, q("gmail:card"));
    EXPECT_TRUE(context.shown());
    EXPECT_EQ(context.title(), q("With Dana"));
    EXPECT_EQ(context.everythingText(), q("Everything with Dana"));
    EXPECT_EQ(context.everythingHelp(), q("See everything between you and Dana"));
    QStringList texts, symbols, opens;
    for (const QVariant& line : context.lines()) {
        texts << line.toMap().value(q("text")).toString();
        symbols << line.toMap().value(q("symbol")).toString();
        opens << line.toMap().value(q("opens")).toString();
    }
    // The meeting is two hours after 15:00 in New York, hence 5:00. The space before PM is the
    // narrow no-break one, so a plain space would not match.
    EXPECT_EQ(texts, (QStringList{q("Planning, today at 5:00\u202fPM"), q("Also waiting on you: gmail:owed"),
                                  q("github-changes:1"), q("You promised: promise:1"), q("Waiting on Dana: follow:2"),
                                  q("You usually reply within a few hours"), q("Answers you within a few days")}));
    EXPECT_EQ(symbols, (QStringList{q("calendar"), q("arrowshape.turn.up.left"), q("arrowshape.turn.up.left"),
                                    q("checkmark.circle"), q("hourglass"), q("clock"), q("clock")}));
    // Meeting and reply lines have no item behind them and carry an empty id; the others carry the
    // id that open() takes.
    EXPECT_EQ(opens, (QStringList{q(""), q("gmail:owed"), q("github-changes:1"), q("promise:1"), q("follow:2"), q(""), q("")}));
}

TEST_F(PersonContextTest, TheMeetingAloneShowsTheBlockWithItsDayWords) {
    // From Tuesday 15:00, 3 hours ahead is still today, 24 is Wednesday at the same hour, and 240
    // is ten days on, Friday 22 May, which is named by its weekday.
    const struct {
        double hoursAhead;
        const char* ends;
    } cases[] = {{3, "today at 6:00\u202fPM"}, {24, "tomorrow at 3:00\u202fPM"}, {240, "Friday at 3:00\u202fPM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ends);
        coreState(model).setLoops({withDana("gmail:card", Loop::Kind::reply)});
        coreState(model).setMeetings(
            {test::halfHourMeeting(q("Sync"), kNow + c.hoursAhead * kHour, {q("dana@acme.com")})});
        EXPECT_EQ(texts(q("gmail:card")), QStringList{q("Sync, ") + q(c.ends)});
    }
}

TEST_F(PersonContextTest, OpeningALineFocusesItsItemAndBringsAPendingReminderBackFirst) {
    Loop reminder = withDana("reminder:1", Loop::Kind::reminder, 7);
    // A reminder waiting for the other side to write needs no time, so the remaining fields stay
    // empty and it counts as pending.
    reminder.reminder = ReminderRef{ReminderRef::Moment::theyWrite, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    ASSERT_TRUE(reminder.reminderPending());
    coreState(model).setLoops(
        {withDana("gmail:card", Loop::Kind::reply), withDana("gmail:other", Loop::Kind::reply), reminder});
    PersonContextModel context(model, q("gmail:card"));
    context.open(q("reminder:1"));
    EXPECT_EQ(coreState(model).focusedLoopID(), q("reminder:1"));
    // Looked up afresh because the model was given a copy; the local reminder would still read as
    // pending.
    const Loop* back = findLoop(model, q("reminder:1"));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->reminderPending());
    context.open(q("gmail:other"));
    EXPECT_EQ(coreState(model).focusedLoopID(), q("gmail:other"));
    // Not a line of the block: nothing happens.
    context.open(q("gmail:card"));
    EXPECT_EQ(coreState(model).focusedLoopID(), q("gmail:other"));

    context.openEverything();
    ASSERT_TRUE(listState(model).personOpen().has_value());
    EXPECT_EQ(listState(model).personOpen()->key(), q("dana@acme.com"));
}

// The spy is attached after the context is built, so the first count comes from the added promise
// alone. Setting an empty list of meetings leaves the lines as they were, and the count must stay
// at 1. Nothing is waited for, so the signal has to come within the setter's call.
TEST_F(PersonContextTest, FollowsTheItemsAndTellsOnlyRealChanges) {
    coreState(model).setLoops({withDana("gmail:card", Loop::Kind::reply)});
    PersonContextModel context(model, q("gmail:card"));
    QSignalSpy changed(&context, &PersonContextModel::changed);
    coreState(model).setLoops(
        {withDana("gmail:card", Loop::Kind::reply), withDana("promise:1", Loop::Kind::promise)});
    EXPECT_TRUE(context.shown());
    EXPECT_EQ(changed.count(), 1);
    coreState(model).setMeetings({});
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace brx::personContextTest
