// Typed lines all the way to list items: a promise to a known person with
// its notice and undo, and a monthly promise that comes back when closed.

#include "capture/AddOwed.h"
#include "model/PersonStanding.h"
#include "triage/OwedLines.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/LocalTime.h"
#include "day/UndoLast.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::lines_into_items_test {
namespace {

using capture::Owed;
using test::kWednesday;
using test::local;
using test::q;

struct LinesIntoItems : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    AppModel model{world.env()};
    const Timestamp now = local(kWednesday, 10, 0);

    LinesIntoItems() {
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, now);
    }
};

TEST_F(LinesIntoItems, APromiseToAnnDueFridayWithItsNoticeAndUndo) {
    // Ann is known from a card of hers.
    Loop hers = test::loop(q("gmail:ann"));
    hers.counterpart = q("Ann Lee");
    hers.counterpartEmail = q("ann@lee.example");
    model.addLoop(hers);
    const std::vector<Person> known = list::knownPeople(model);

    const std::vector<Owed> owed = Owed::parse(q("Remind me to send Ann the deck by Friday"), known, false);
    ASSERT_EQ(owed.size(), 1u);
    const QString id = capture::addOwed(model, owed.front(), false);
    const Loop* added = model.findLoop(id);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, Loop::Kind::promise);
    EXPECT_EQ(added->counterpart, q("Ann Lee"));
    EXPECT_EQ(added->title, q("Send Ann the deck"));
    ASSERT_TRUE(added->promise && added->promise->dueDate);
    EXPECT_EQ(added->promise->due, q("Friday"));
    EXPECT_EQ(localDate(*added->promise->dueDate, QTimeZone::systemTimeZone()), kWednesday.addDays(2));
    ASSERT_TRUE(model.core().toast());
    EXPECT_EQ(model.core().toast()->text, q("Added for Ann"));

    sending::undoLast(model);
    EXPECT_EQ(model.findLoop(id), nullptr);
}

TEST_F(LinesIntoItems, ClosingAMonthlyPromiseBringsNextMonthsBackHiddenUntilItsMorning) {
    const std::vector<Owed> owed = Owed::parse(q("Pay rent monthly."), {}, false);
    ASSERT_EQ(owed.size(), 1u);
    const QString id = capture::addOwed(model, owed.front(), true);

    model.closeLoop(id, q("Done"), false, false);
    ASSERT_EQ(model.core().loops().size(), 2u);
    const Loop& next = model.core().loops().back();
    EXPECT_EQ(next.status, Loop::Status::open);
    EXPECT_EQ(next.title, q("Pay rent"));
    EXPECT_EQ(next.promise->repeats, q("monthly:12"));
    EXPECT_EQ(next.promise->due, q("Jul 12"));
    EXPECT_EQ(next.snoozedUntil, local(kWednesday.addMonths(1), 8, 45));
}

} // namespace
} // namespace brx::lines_into_items_test
