/*
 * Checks which upcoming meeting, if any, is offered as the place to raise a card with its person.
 * The tests fill the model's two meeting lists, today's and the week's, and ask through a helper
 * that reduces the result to the meeting's id. The default card meets every condition, so changing
 * one field tests one rule. Lists stay in the model until replaced, so the later steps depend on
 * what earlier ones left there.
 */
#include "triage/RaiseInMeeting.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

class RaiseInMeetingTest : public ::testing::Test {
  protected:
    RaiseInMeetingTest() : modelOwned(world.env()) {
        // The model's clock is set to the world's, so a start of now plus some seconds is exactly
        // that far ahead.
        test::setNow(model, world.clock.now());
        connectedAddresses(model) = {q("me@acme.com")};
    }
    Loop card(Loop::Kind kind = Loop::Kind::reply, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(q("c:1"), kind, source);
        l.counterpart = q("Ana");
        // Capitals on purpose: the attendee lists mostly use lower case, and the two must still
        // match.
        l.counterpartEmail = q("Ana@Acme.com");
        return l;
    }
    std::optional<QString> raised(const Loop& l) {
        const std::optional<Meeting> m = triage::toRaiseInMeeting(model, l);
        return m ? std::optional<QString>(m->id) : std::nullopt;
    }
    // Declared before the model, which is built from its environment and must be destroyed first.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

TEST_F(RaiseInMeetingTest, TheNextSmallMeetingWithThePersonWithinAWeek) {
    const Timestamp now = world.clock.now();
    struct Case {
        const char* what;
        // Seconds from now. The start must be more than 1200 s and at most 604800 s ahead.
        double startsIn;
        TextList attendees;
        bool raised;
    };
    const TextList withAna{"me@acme.com", "ana@acme.com"};
    const Case cases[] = {
        {"in exactly 20 minutes", 1200, withAna, false},
        {"in 20 minutes and a second", 1201, withAna, true},
        {"in exactly 7 days", 604800, withAna, true},
        {"a second later", 604801, withAna, false},
        {"four others", 3600, {"ANA@acme.com", "b@x.com", "c@x.com", "d@x.com"}, false},
        {"three others and a room", 3600,
         {"ana@acme.com", "b@x.com", "c@x.com", "r1@resource.calendar.google.com", "me@acme.com"}, true},
        {"three others and a room written in capitals", 3600,
         {"ana@acme.com", "b@x.com", "c@x.com", "R1@Resource.Calendar.Google.com"}, true},
        {"without the person", 3600, {"b@x.com"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The only meeting in either list, with the case's name as its id, so a result can be only
        // this meeting or nothing.
        coreState(model).setMeetings({test::halfHourMeeting(q(c.what), now + c.startsIn, c.attendees)});
        dayState(model).setWeekMeetings({});
        EXPECT_EQ(raised(card()), c.raised ? std::optional<QString>(q(c.what)) : std::nullopt);
    }

    // The earliest of both lists wins; a meeting in both counts once, as it
    // stands first.
    Meeting later = test::halfHourMeeting(q("later"), now + 7200, withAna);
    Meeting sooner = test::halfHourMeeting(q("sooner"), now + 3600, withAna);
    Meeting stale = sooner;
    // The same meeting, now only a minute ahead. It stands first and hides the copy in the week
    // list, but is itself too soon, so "later" wins.
    stale.start = now + 60;
    coreState(model).setMeetings({later, stale});
    dayState(model).setWeekMeetings({sooner});
    EXPECT_EQ(raised(card()), q("later"));
    coreState(model).setMeetings({later});
    EXPECT_EQ(raised(card()), q("sooner"));

    // Only replies, follow-ups and promises with an address, not from agents.
    EXPECT_TRUE(raised(card(Loop::Kind::promise)));
    EXPECT_FALSE(raised(card(Loop::Kind::review)));
    EXPECT_FALSE(raised(card(Loop::Kind::waiting)));
    EXPECT_FALSE(raised(card(Loop::Kind::reply, Loop::Source::claudeCode)));
    Loop noAddress = card();
    noAddress.counterpartEmail.reset();
    EXPECT_FALSE(raised(noAddress));
    coreState(model).setMeetings({test::halfHourMeeting(q("nameless"), now + 3600, {"", "me@acme.com"})});
    // Present but empty. It must not match the empty attendee of "nameless".
    noAddress.counterpartEmail = QString();
    EXPECT_FALSE(raised(noAddress));

    // The user's own addresses leave the count in any letter case; with no
    // meeting ahead there is none.
    coreState(model).setMeetings(
        {test::halfHourMeeting(q("own"), now + 3600, {"ME@Acme.com", "ana@acme.com", "b@x.com", "c@x.com"})});
    // Counting the user would make four people and rule this meeting out. "sooner" is still in the
    // week list with the same start, so this also shows that the first list wins a tie.
    EXPECT_EQ(raised(card()), q("own"));
    coreState(model).setMeetings({});
    dayState(model).setWeekMeetings({});
    EXPECT_FALSE(raised(card()));
}

} // namespace
} // namespace brx
