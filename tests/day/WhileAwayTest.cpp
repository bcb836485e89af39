// The line on what closed while the user was away: a table of model states,
// in US English and New York time, with the wind-down at 17:00.

#include "day/WhileAway.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace brx::while_away_test {
namespace {

using test::local;

// Monday 10 June 2024, and the Friday before it.
const QDate kMonday(2024, 6, 10);
const QDate kFriday(2024, 6, 7);

// Entries count as closed on their own unless a row passes another kind, so a test can place a
// user-closed entry at the same moment and vary nothing but the kind.
Activity closedEntry(const QString& id, Timestamp at, Activity::Kind kind = Activity::Kind::closedOnItsOwn) {
    Activity a;
    a.id = id;
    a.at = at;
    a.kind = kind;
    return a;
}

// The id doubles as the title. What the rows vary is the arrival time, which is compared with the
// wind-down, and the kind and source, which default to a Gmail reply.
Loop newCard(const QString& id, Timestamp received, Loop::Kind kind = Loop::Kind::reply,
             Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(id, kind, source);
    l.title = id;
    l.receivedAt = received;
    return l;
}

// One case of the table: the day the last plan was started, further model state, and the line
// expected from them.
struct Row {
    const char* name;
    QDate planDay; // invalid: no plan was ever started
    // May be null, as in the row "nothing since"; the test then leaves the model's history and
    // cards as the fixture built them.
    std::function<void(AppModel&)> setUp;
    // nullopt expects no line at all, which is a different result from a line saying that nothing
    // is new.
    std::optional<QString> line;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures, where
// it would otherwise dump the struct's bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The order of the members matters: zone and locale are in place before the world and the model
// are built, and since members are destroyed in reverse, the model goes before the world whose
// environment it was given.
class WhileAway : public ::testing::TestWithParam<Row> {
  protected:
    test::ScopedTimeZone newYork{"America/New_York"};
    test::ScopedLocale usEnglish;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_P(WhileAway, Line) {
    const Row& row = GetParam();
    test::setNow(model, local(kMonday, 9, 0));
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.shutdownHour = 17;
        p.shutdownMinute = 0;
    });
    // Skipping the call for an invalid date leaves the plan's day unset, which is the state the
    // row "never started" needs.
    if (row.planDay.isValid())
        dayState(model).setPlanStartedDay(Calendar::current().dayNumber(local(row.planDay, 10, 0)));
    // Runs after the preferences above, so a row can override them; the demo row turns demoMode
    // back on here.
    if (row.setUp)
        row.setUp(model);
    EXPECT_EQ(day::closedWhileAwayLine(model), row.line);
}

void history(AppModel& m, std::vector<Activity> entries) {
    listState(m).setActivity(std::move(entries));
}
void cards(AppModel& m, std::vector<Loop> loops) {
    coreState(m).setLoops(std::move(loops));
}

// Two closed on their own after Friday's wind-down, one before it, one marked
// done by the user; one new card and one that came before the wind-down.
void fridayToMonday(AppModel& m) {
    // With Friday as the plan day the count starts at 17:00: 16:59 falls out, 17:00:01 and Sunday
    // noon count, giving 2. "done" shares its time with "c2", so only its kind keeps it out.
    history(m, {closedEntry(QStringLiteral("before"), local(kFriday, 16, 59)),
                closedEntry(QStringLiteral("c1"), local(kFriday, 17, 0, 1)),
                closedEntry(QStringLiteral("c2"), local(QDate(2024, 6, 9), 12, 0)),
                closedEntry(QStringLiteral("done"), local(QDate(2024, 6, 9), 12, 0), Activity::Kind::markedDone)});
    // Rows with other plan days reuse these cards. From Saturday 17:00 neither is new; from
    // Tuesday or the Monday before, both are.
    cards(m, {newCard(QStringLiteral("old"), local(kFriday, 16, 0)),
              newCard(QStringLiteral("new"), local(QDate(2024, 6, 8), 8, 0))});
}

const QString kSince = QStringLiteral("Since Friday, ");

// The plan day moves the starting point while the data mostly stays the same. From Saturday 17:00
// only Sunday's "c2" is left, hence "1 closed". A plan from yesterday or today gives no line. 4
// June is six days back and is named Tuesday; 3 June is seven days back and, being a Monday like
// today, gets its date.
INSTANTIATE_TEST_SUITE_P(
    Rows, WhileAway,
    ::testing::Values(
        Row{"never started", QDate(), fridayToMonday, std::nullopt},
        Row{"started yesterday", QDate(2024, 6, 9), fridayToMonday, std::nullopt},
        Row{"started today", kMonday, fridayToMonday, std::nullopt},
        Row{"demo mode", kFriday,
            [](AppModel& m) {
                // The same data and plan day give a line in the row "Friday to Monday", so
                // demoMode alone accounts for its absence here.
                fridayToMonday(m);
                coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; });
            },
            std::nullopt},
        Row{"Friday to Monday", kFriday, fridayToMonday,
            kSince + "2 closed on their own and 1 new needs you."},
        Row{"two days away", QDate(2024, 6, 8), fridayToMonday,
            QStringLiteral("Since Saturday, 1 closed on its own.")},
        Row{"nothing since", kFriday, nullptr, kSince + "nothing new needs you."},
        Row{"only one closed", kFriday,
            [](AppModel& m) { history(m, {closedEntry(QStringLiteral("c"), local(kFriday, 18, 0))}); },
            kSince + "1 closed on its own."},
        Row{"which new cards count", kFriday,
            [](AppModel& m) {
                // One arrival time for all four cards, well inside the window, so the expected 2
                // can only come from their kind, source or isDemo.
                const Timestamp sat = local(QDate(2024, 6, 8), 9, 0);
                Loop sample = newCard(QStringLiteral("sample"), sat);
                sample.isDemo = true;
                cards(m, {newCard(QStringLiteral("mail"), sat),
                          newCard(QStringLiteral("agent ask"), sat, Loop::Kind::question, Loop::Source::claudeCode),
                          newCard(QStringLiteral("agent hand-off"), sat, Loop::Kind::handoff, Loop::Source::codex),
                          sample});
            },
            kSince + "2 new need you."},
        Row{"six days away names the weekday", QDate(2024, 6, 4), fridayToMonday,
            QStringLiteral("Since Tuesday, 3 closed on their own and 2 new need you.")},
        Row{"a week away names the date", QDate(2024, 6, 3), fridayToMonday,
            QStringLiteral("Since Jun 3, 3 closed on their own and 2 new need you.")}),
    [](const ::testing::TestParamInfo<Row>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "Friday to Monday" becomes "Friday_to_Monday". New rows must still differ after
        // the replacement.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The wind-down time falls in the hour the clocks skip: the day's line
// starts counting at the first moment after the gap.
TEST(WhileAwayClockChange, WindDownInTheSkippedHour) {
    const test::ScopedTimeZone newYork("America/New_York");
    const test::ScopedLocale usEnglish;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // On this Sunday New York goes from 02:00 straight to 03:00, so the 02:30 set below does not
    // exist on the clock.
    const QDate springForward(2024, 3, 10);
    test::setNow(model, local(QDate(2024, 3, 12), 9, 0));
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.shutdownHour = 2;
        p.shutdownMinute = 30;
    });
    dayState(model).setPlanStartedDay(Calendar::current().dayNumber(local(springForward, 12, 0)));
    const Timestamp jump = test::utc(2024, 3, 10, 7, 0); // 03:00 EDT, the first moment after the gap
    history(model,
            {closedEntry(QStringLiteral("at"), jump), closedEntry(QStringLiteral("after"), Timestamp{jump.seconds + 1})});
    // The start itself is excluded: the entry at the jump is not counted and the one a second
    // later is. Counting from 03:30 would give none, from 01:30 both.
    EXPECT_EQ(day::closedWhileAwayLine(model), QStringLiteral("Since Sunday, 1 closed on its own."));
}

} // namespace
} // namespace brx::while_away_test
