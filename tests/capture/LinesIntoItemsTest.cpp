// Typed lines all the way to list items: a promise to a known person with
// its notice and undo, and a monthly promise that comes back when closed.

#include "capture/AddOwed.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PersonStanding.h"
#include "model/records/LocalTime.h"
#include "model/records/Person.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "triage/OwedLines.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx::lines_into_items_test {
namespace {

using capture::Owed;
using test::kWednesday;
using test::local;
using test::q;

// Takes typed lines through the real steps and checks the items that result: Owed::parse reads a
// line into a draft promise, capture::addOwed puts it on the model's list and returns its id, and
// the tests then undo or close it by way of the model. Locale, time zone and current time are
// fixed because the expected words and dates depend on them. The world is declared before the
// model that is built from its environment, so it also outlives it.
struct LinesIntoItems : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    const Timestamp now = local(kWednesday, 10, 0);

    LinesIntoItems() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, now);
    }
};

TEST_F(LinesIntoItems, APromiseToAnnDueFridayWithItsNoticeAndUndo) {
    // Ann is known from a card of hers.
    Loop hers = test::loop(q("gmail:ann"));
    hers.counterpart = q("Ann Lee");
    hers.counterpartEmail = q("ann@lee.example");
    addLoop(model, hers);
    // Read after her card is added, since that card is the only source for the name and address of
    // Ann.
    const std::vector<Person> known = list::knownPeople(model);

    const std::vector<Owed> owed = Owed::parse(q("Remind me to send Ann the deck by Friday"), known, false);
    ASSERT_EQ(owed.size(), 1u);
    const QString id = capture::addOwed(model, owed.front(), false);
    const Loop* added = findLoop(model, id);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, Loop::Kind::promise);
    EXPECT_EQ(added->counterpart, q("Ann Lee"));
    // The opening words and the deadline are taken off and the first letter is raised, while the
    // name stays as typed.
    EXPECT_EQ(added->title, q("Send Ann the deck"));
    ASSERT_TRUE(added->promise && added->promise->dueDate);
    EXPECT_EQ(added->promise->due, q("Friday"));
    // Wednesday plus two days is Friday. Comparing dates leaves the time of day out of it.
    EXPECT_EQ(localDate(*added->promise->dueDate, QTimeZone::systemTimeZone()), kWednesday.addDays(2));
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Added for Ann"));

    // The item is looked up again by id, because added pointed at the one now removed.
    sending::undoLast(model);
    EXPECT_EQ(findLoop(model, id), nullptr);
}

TEST_F(LinesIntoItems, ClosingAMonthlyPromiseBringsNextMonthsBackHiddenUntilItsMorning) {
    const std::vector<Owed> owed = Owed::parse(q("Pay rent monthly."), {}, false);
    ASSERT_EQ(owed.size(), 1u);
    const QString id = capture::addOwed(model, owed.front(), true);

    closeLoop(model, id, q("Done"), false, false);
    // The closed promise stays on the list and its successor is appended, which is why back() is
    // the new one.
    ASSERT_EQ(coreState(model).loops().size(), 2u);
    const Loop& next = coreState(model).loops().back();
    EXPECT_EQ(next.status, Loop::Status::open);
    EXPECT_EQ(next.title, q("Pay rent"));
    EXPECT_EQ(next.promise->repeats, q("monthly:12"));
    EXPECT_EQ(next.promise->due, q("Jul 12"));
    // One month after the fixture's Wednesday, at 8:45 local time.
    EXPECT_EQ(next.snoozedUntil, local(kWednesday.addMonths(1), 8, 45));
}

} // namespace
} // namespace brx::lines_into_items_test
