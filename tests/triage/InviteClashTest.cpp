// What an invitation clashes with: the finder's table, and the check that
// keeps the answer per card.

#include "triage/InviteClash.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "tests/support/Async.h"
#include "tests/support/CopyOf.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/Invitations.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::invite_clash_test {
namespace {

// Thu 2025-01-16 00:00 UTC.
const Timestamp kDay0{758678400};

// Hours may be fractions: at(10.25) is 10:15 and at(10.4) is 10:24.
Timestamp at(double hours) { return kDay0 + hours * 3600; }
// Takes two clock hours, but a DateInterval holds a start and a length, so span(10, 10.5) is 10:00
// with 1800 seconds.
DateInterval span(double from, double to) { return {at(from), (to - from) * 3600}; }

using triage::ClashCandidate;

// Busy times decide whether there is a clash, and candidates give it a name. A candidate is named
// if it overlaps both the invitation and a busy time; failing that, the busy time itself is the
// answer, without title or id.
TEST(FindInviteClash, PicksWhatTheInvitationClashesWith) {
    // From 10:00 to 10:30. Times that merely touch it do not overlap: a meeting that starts at
    // 10:30 is not named.
    const DateInterval invite = span(10, 10.5);
    const struct {
        const char* name;
        // A busy time that starts within 59 seconds of the invitation is taken for the invitation
        // itself and skipped, even if it ends later; from 60 seconds on it counts. Of several that
        // count, the first in the list is given.
        std::vector<DateInterval> busy;
        // The earliest start wins whatever the order, so 9:30 beats 10:00 though it is listed
        // second. At equal starts the first in the list wins, even if the other is shorter. Lunch
        // from 10:24 is passed over because the busy time ends at 10:24.
        std::vector<ClashCandidate> candidates;
        // Leaves out the invitation's own event: "e1" itself and instances such as
        // "e1_20250116T100000Z", but not "e10". Without an id, a candidate with the same title and
        // start is left out instead.
        std::optional<QString> eventID;
        std::optional<InviteClash> clash;
    } cases[] = {
        {"touching meeting", {span(9, 12)}, {{"m", "Standup", span(10.5, 11)}}, "e1",
         InviteClash{std::nullopt, span(9, 12), std::nullopt}},
        {"no busy time overlaps", {span(11, 12)}, {{"m", "Standup", span(10, 11)}}, "e1", std::nullopt},
        {"meeting marked free", {span(8, 9), span(10.25, 10.4)}, {{"m", "Lunch", span(10.4, 11)}}, "e1",
         InviteClash{std::nullopt, span(10.25, 10.4), std::nullopt}},
        {"its own event",
         {span(10, 10.5)},
         {{"e1", "Roadmap", span(10, 10.5)}, {"e1_20250116T100000Z", "Other name", span(10, 10.5)}},
         "e1",
         std::nullopt},
        {"the same title and start elsewhere", {span(10, 10.5)}, {{"x", "Roadmap", span(10, 10.5)}}, std::nullopt,
         std::nullopt},
        {"the same title at another start", {span(9.75, 10.5)}, {{"x", "Roadmap", span(9.75, 10.25)}}, std::nullopt,
         InviteClash{QString("Roadmap"), span(9.75, 10.25), QString("x")}},
        {"an id only looking like an instance", {span(9, 11)}, {{"e10", "Sync", span(10, 11)}}, "e1",
         InviteClash{QString("Sync"), span(10, 11), QString("e10")}},
        {"without an event id nothing is excluded by id", {span(9, 11)}, {{"e1_x", "Sync", span(10, 11)}},
         std::nullopt, InviteClash{QString("Sync"), span(10, 11), QString("e1_x")}},
        {"earliest of two",
         {span(9, 11)},
         {{"late", "Design", span(10, 11)}, {"early", "Weekly sync", span(9.5, 10.25)}},
         "e1",
         InviteClash{QString("Weekly sync"), span(9.5, 10.25), QString("early")}},
        {"first of two at one start",
         {span(9, 11)},
         {{"one", "Design", span(10, 11)}, {"two", "Other", span(10, 10.75)}},
         "e1",
         InviteClash{QString("Design"), span(10, 11), QString("one")}},
        {"nameless busy time around it", {span(9, 11)}, {}, "e1",
         InviteClash{std::nullopt, span(9, 11), std::nullopt}},
        {"busy time equal to it", {span(10, 10.5)}, {}, "e1", std::nullopt},
        {"busy time within 59 s of its start", {DateInterval{at(10) + 59, 3600}}, {}, "e1", std::nullopt},
        {"busy time a minute off both ends", {DateInterval{at(10) + 60, 60}}, {}, "e1",
         InviteClash{std::nullopt, DateInterval{at(10) + 60, 60}, std::nullopt}},
        {"first busy time that is not the invitation", {span(10, 10.5), span(9, 10.25), span(10.25, 11)}, {}, "e1",
         InviteClash{std::nullopt, span(9, 10.25), std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InviteClash> found =
            triage::findInviteClash(invite, QStringLiteral("Roadmap"), c.eventID, c.busy, c.candidates);
        // Ends the test on a mismatch, so the expected clash is known to be there when it is read
        // below.
        ASSERT_EQ(found.has_value(), c.clash.has_value());
        if (found) {
            EXPECT_TRUE(*found == *c.clash) << found->line().toStdString();
        }
    }
}

TEST(FindInviteClash, LineNamesTheClashAndItsTimes) {
    // The line spells out clock times, so the locale and zone are fixed here. The table above
    // compares values and needs neither.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone("UTC");
    const auto found = triage::findInviteClash(span(10, 10.5), QStringLiteral("Roadmap"), std::nullopt,
                                               {span(9, 11)}, {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line(), QStringLiteral("Clashes with something on your calendar, 9:00\u202FAM \u2013 11:00\u202FAM"));
}

// The busy times the check is given.
std::optional<std::vector<DateInterval>> busyAnswer;
// Kept outside the fixture, like busyAnswer, so the loader can use both without capturing
// anything. They outlast a single test, so SetUp() sets them anew.
int busyReads = 0;

class CheckInviteClash : public ::testing::Test {
  protected:
    // Sets up a clash that can be named: the account is busy from 9:00 to 12:00, the invitation
    // runs from 10:00 to 10:30, and "Weekly sync" runs from 10:15 to 11:00. The clock stands at
    // 8:00, so the invitation is still ahead.
    void SetUp() override {
        busyAnswer = std::vector<DateInterval>{span(9, 12)};
        busyReads = 0;
        // Reads busyAnswer at the time of the call, so a test can change the answer between two
        // checks. The count shows whether the check asked for busy times at all.
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            ++busyReads;
            co_return test::copyOf(busyAnswer);
        });
        test::setNow(model, at(8));
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.example"))});
        Invitation i;
        i.id = QStringLiteral("e1");
        i.title = QStringLiteral("Roadmap");
        i.start = at(10);
        i.end = at(10.5);
        i.organizer = QStringLiteral("Ana");
        // Makes the card the usual way, which gives it the id and the time that checkInviteClash()
        // works from.
        triage::applyInvitations(model, {i}, QStringLiteral("me@acme.example"), true, Calendar::current());
        Meeting sync;
        sync.id = QStringLiteral("m1");
        sync.title = QStringLiteral("Weekly sync");
        sync.start = at(10.25);
        sync.end = at(11);
        dayState(model).setWeekMeetings({sync});
    }
    // The loader is not tied to a model, so without this the next test would still get this one's
    // answers.
    void TearDown() override { setBusyTimesLoader({}); }
    void check() { test::finish(triage::checkInviteClash(model, id)); }
    // Points into the day state's own map, so call it again after a check instead of keeping the
    // pointer. Null means that no clash is kept for the card.
    const InviteClash* entry() const {
        const auto found = dayState(model).inviteClashes().find(id);
        return found == dayState(model).inviteClashes().end() ? nullptr : &found->second;
    }

    // Must match the account and the event id used in SetUp(), or the check finds no card.
    const QString id = QStringLiteral("invite:me@acme.example:e1");
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Separates two answers that look alike: no value means the busy times are unknown, and the old
// clash stays, while an empty list means nothing is busy, and the clash goes.
TEST_F(CheckInviteClash, KeepsTheClashOfTheOpenCardUntilTheNextCheck) {
    check();
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->title, QStringLiteral("Weekly sync"));
    EXPECT_EQ(entry()->eventID, QStringLiteral("m1"));
    EXPECT_EQ(entry()->time, span(10.25, 11));

    // Busy times that could not be read leave the entry; an empty calendar removes it.
    busyAnswer.reset();
    check();
    EXPECT_NE(entry(), nullptr);
    // "Weekly sync" is still among the week's meetings. Without a busy time to back it, it no
    // longer counts as a clash.
    busyAnswer = std::vector<DateInterval>{};
    check();
    EXPECT_EQ(entry(), nullptr);
}

TEST_F(CheckInviteClash, LooksOnlyAtOpenInvitationsNotYetOver) {
    // Put in by hand and unlike anything the check would find, so it shows that a skipped check
    // neither replaces nor removes the entry.
    const InviteClash earlier{QStringLiteral("Old"), span(1, 2), std::nullopt};
    dayState(model).setInviteClashes({{id, earlier}});

    // Exactly the invitation's end, which already counts as over.
    test::setNow(model, at(10.5));
    check();
    EXPECT_EQ(busyReads, 0) << "its invitation has ended";
    EXPECT_TRUE(*entry() == earlier);

    // Back before the start, so that the missing time is now the one reason to skip.
    test::setNow(model, at(8));
    changeLoop(model, id, [](Loop& l) { l.invitedFor.reset(); });
    check();
    EXPECT_EQ(busyReads, 0) << "no time to compare";

    sourcesState(model).setGoogleAccounts({});
    // Gives the card its time back, so the missing account is what stops the check here.
    changeLoop(model, id, [](Loop& l) { l.invitedFor = span(10, 10.5); });
    check();
    EXPECT_EQ(busyReads, 0) << "no account connected";
    EXPECT_TRUE(*entry() == earlier);
}

} // namespace
} // namespace brx::invite_clash_test
