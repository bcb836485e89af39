/*
 * Checks which meetings are listed for preparation today and how they are worded, both as a row
 * and in one summary sentence. A shared fixture fixes the clock, zone, locale and the user's own
 * account, which is what tells colleagues from outside guests. The wording cases pass single
 * meetings straight to the row text. The other test puts meetings into the model and reads the
 * list, the sentence and the membership check from that same state, so its steps depend on their
 * order.
 */
#include "day/PrepToday.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::prepTodayTest {
namespace {

using test::q;

// Tuesday 2026-05-12 09:00 in New York.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778590800);

// Every guest has accepted, so answers play no part in the results. Leaving out the name makes the
// label fall back on the address.
Meeting::Attendee guest(const char* email, const char* name = "") {
    return Meeting::Attendee{q(name), q(email), Meeting::Answer::accepted, false};
}

// `startsIn` is in seconds from kNow, and a negative value gives a meeting that has already begun.
// Each lasts half an hour.
Meeting meeting(const char* id, const QString& title, double startsIn, std::vector<Meeting::Attendee> attendees) {
    Meeting m;
    m.id = q(id);
    m.title = title;
    m.start = kNow + startsIn;
    m.end = m.start + 1800;
    m.attendees = std::move(attendees);
    return m;
}

class PrepTodayTest : public ::testing::Test {
  protected:
    PrepTodayTest() {
        test::setNow(model, kNow);
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // The account's domain, northwind.com, is what makes a guest a colleague in the cases
        // below.
        sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@northwind.com"))});
    }
    // Locale and zone stand before the model so that they are in force while it is built and
    // outlast it when the members are destroyed.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(PrepTodayTest, Labels) {
    const auto label = [&](const QString& title, std::vector<Meeting::Attendee> guests) {
        const Meeting m = meeting("m", title, 3600, std::move(guests));
        // The row reads "<label> at <time>". The cut is the length of the time text plus 4 for "
        // at ", so with a time of 8 characters the last 12 go.
        return day::prepRowLine(model, m).chopped(shortTimeText(m.start).size() + 4); // less " at <time>"
    };
    struct Row {
        const char* what;
        QString title;
        std::vector<Meeting::Attendee> guests;
        QString label;
    };
    // Guests from a company are named by the company, once; gmail guests by first name. A name the
    // title already holds is left out whatever its case, so "ACME sync" drops Acme, but "Jose"
    // does not cover "José". A title over 60 characters is cut to 60 and gets an ellipsis, and
    // runs of spaces and line breaks become one space.
    const Row rows[] = {
        {"two at one company, once", q("Quarterly review"),
         {guest("dana@acme.com", "Dana Ross"), guest("lee@acme.com", "Lee"), guest("pat@gmail.com", "Pat Kim")},
         q("Quarterly review with Acme and Pat")},
        {"a company the title names", q("ACME sync"), {guest("dana@acme.com", "Dana"), guest("x@gmail.com", "Xi")},
         q("ACME sync with Xi")},
        {"no name left", q("Acme sync"), {guest("dana@acme.com", "Dana")}, q("Acme sync")},
        {"an accent counts", q("Jose sync"), {guest("jose@gmail.com", "José Ruiz")}, q("Jose sync with José")},
        {"a name from the address", q("Intro"), {guest("sam.wu@gmail.com")}, q("Intro with Sam")},
        {"60 characters whole", QString(60, u'a'), {guest("x@gmail.com", "Xi")}, QString(60, u'a') + q(" with Xi")},
        {"61 cut", QString(61, u'a'), {guest("x@gmail.com", "Xi")}, QString(60, u'a') + q("… with Xi")},
        {"one line", q(" Plan\n\n  and   budget "), {guest("x@gmail.com", "Xi")}, q("Plan and budget with Xi")},
    };
    for (const Row& row : rows) EXPECT_EQ(label(row.title, row.guests), row.label) << row.what;
}

TEST_F(PrepTodayTest, MeetingsAndTheSentence) {
    const Meeting sync = meeting("sync", q("Weekly sync"), 3600, {guest("ana@gmail.com", "Ana Li")});
    // Only `sync` should be left. "begun" started ten minutes ago, "inside" has just the user, a
    // colleague and a room, and "demo-1" has the same outside guest as `sync` but a demo id.
    coreState(model).setMeetings({
        meeting("begun", q("Begun"), -600, {guest("ana@gmail.com", "Ana")}),
        sync,
        meeting(
            "inside", q("Team"), 7200,
            {guest("me@northwind.com"), guest("kim@northwind.com"), guest("r@resource.calendar.google.com")}),
        meeting("demo-1", q("Demo"), 7200, {guest("ana@gmail.com", "Ana")}),
    });
    ASSERT_EQ(day::prepTodayMeetings(model).size(), 1u);
    EXPECT_EQ(day::prepTodayLine(model),
              q("1 meeting to prep for: Weekly sync with Ana at ") + shortTimeText(sync.start) + u'.');
    EXPECT_TRUE(day::isInPrepToday(model, PrepTarget::forMeeting(sync)));
    // Ana is a guest of the listed meeting, yet a target for her as a person is not in the list;
    // only the meeting itself is.
    EXPECT_FALSE(day::isInPrepToday(model, PrepTarget::forPerson(Person{q("Ana"), q("ana@gmail.com"), std::nullopt})));

    const Meeting review = meeting("review", q("Design review"), 5 * 3600, {guest("dana@acme.com", "Dana")});
    // Replaces the whole list, so the four meetings above are gone and the sentence has exactly
    // these two to join with "and".
    coreState(model).setMeetings({sync, review});
    EXPECT_EQ(day::prepTodayLine(model), q("2 meetings to prep for: Weekly sync with Ana at ") +
                                             shortTimeText(sync.start) + q(" and Design review with Acme at ") +
                                             shortTimeText(review.start) + u'.');

    // The meetings stay in the model, so the empty list comes from demo mode alone. The sentence
    // is then absent, not an empty string.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_TRUE(day::prepTodayMeetings(model).empty());
    EXPECT_EQ(day::prepTodayLine(model), std::nullopt);
    EXPECT_FALSE(day::isInPrepToday(model, PrepTarget::forMeeting(sync)));
}

} // namespace
} // namespace brx::prepTodayTest
