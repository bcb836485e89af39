// A plan row's texts and look: the age and the due words on the right, when
// it is pressing, the leading mark, the explanation of the leading row, and
// the click that focuses the item. Berlin time on a fake clock.

#include "day/PlanRow.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::plan_row_test {
namespace {

using K = Loop::Kind;

// A local time on the test Wednesday. The zone in force at the call decides which moment it is, so
// rows that show day words are built inside a RowWorld.
Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

struct RowWorld : test::DayWorld {
    // The clock is started in the body because the base must have taken the zone name before at()
    // works out 15:00.
    RowWorld() : DayWorld("Europe/Berlin") { start(at(15, 0)); }
};

// An item received at 9:00, so its age at 15:00 is the "6h" the cases expect. The asked-by date is
// cleared so that a due word can only come from a date the test sets itself.
Loop rowItem(const char* id, K kind = K::reply) {
    Loop l = test::loop(QString::fromLatin1(id), kind);
    l.counterpart = QStringLiteral("Priya Raman");
    l.receivedAt = at(9, 0);
    l.askedBy.reset();
    return l;
}

// Ages are rounded down: 3 hours 59 minutes is "3h", one second short of a day is "23h", and 47
// hours is "1d". Under an hour, or with a time still ahead of now, it reads "now". Both times
// shift together, so this test needs no fixed zone.
TEST(PlanRowAge, CountsWholeHoursThenWholeDays) {
    const Timestamp now = at(15, 0);
    const std::vector<std::pair<double, const char*>> cases{
        {-600, "now"},        {0, "now"},           {59 * 60, "now"},      {60 * 60, "1h"},
        {3 * 3600 + 59 * 60, "3h"}, {23 * 3600 + 3599, "23h"}, {24 * 3600, "1d"}, {47 * 3600, "1d"},
        {49 * 3600, "2d"},    {30 * 86400, "30d"},
    };
    for (const auto& [ago, text] : cases) {
        SCOPED_TRACE(ago);
        EXPECT_EQ(day::planRowAge(now - ago, now), QString::fromLatin1(text));
    }
}

// Overdue and due today are pressing. Due tomorrow has words but is not pressing, and at three
// days the age returns. Which date counts depends on the kind: a promise goes by its own due date,
// a reply by the asked-by date, and a review by neither. From 15:00, an offset of 3600 is 16:00
// the same day, and 86400 either way is yesterday or tomorrow.
TEST(PlanRowWhen, DueWordsComeBeforeTheAgeAndTodayOrLaterIsPressing) {
    RowWorld w;
    const double day = 86400;
    struct Case {
        const char* name;
        K kind;
        std::optional<double> askedBy; // seconds from now
        std::optional<double> due;
        const char* when;
        bool pressing;
    };
    const std::vector<Case> cases{
        {"promise due today", K::promise, {}, 3600, "Due today", true},
        {"promise due in three days", K::promise, {}, 3 * day, "6h", false},
        {"promise without a date", K::promise, {}, {}, "6h", false},
        {"reply asked by yesterday", K::reply, -day, {}, "Overdue", true},
        {"reply asked by tomorrow", K::reply, day, {}, "Due tomorrow", false},
        {"a review's asked-by date does not count", K::review, -day, {}, "6h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop l = rowItem("l", c.kind);
        if (c.askedBy)
            l.askedBy = at(15, 0) + *c.askedBy;
        // The promise is attached even without a due date, so that the undated case tests a
        // promise with no date rather than an item with no promise.
        if (c.kind == K::promise) {
            PromiseRef promise;
            if (c.due)
                promise.dueDate = at(15, 0) + *c.due;
            l.promise = promise;
        }
        const day::PlanRowModel row = day::planRowModel(*w.model, l, false, false);
        EXPECT_EQ(row.whenText, QString::fromLatin1(c.when));
        EXPECT_EQ(row.pressing, c.pressing);
    }
}

TEST(PlanRowMark, ShowsThePersonUnlessThereIsNoneOrTheItemIsForTheUser) {
    Loop person = rowItem("person");
    person.photo = Url(QStringLiteral("https://example.com/p.png"));
    EXPECT_EQ(day::planRowMark(person),
              (day::PlanRowMark{true, QStringLiteral("Priya Raman"), {}, QStringLiteral("https://example.com/p.png")}));

    // An agent's item keeps the avatar and gets the symbol as well; the two do not exclude each
    // other.
    Loop agent = rowItem("agent");
    agent.source = Loop::Source::claudeCode;
    EXPECT_EQ(day::planRowMark(agent).symbol, u"terminal");
    EXPECT_TRUE(day::planRowMark(agent).avatar);

    // The counterpart is still set here, so this shows that a promise meant for the user wins over
    // the person.
    Loop forMe = rowItem("forMe", K::promise);
    PromiseRef mine;
    mine.forMe = true;
    forMe.promise = mine;
    EXPECT_EQ(day::planRowMark(forMe), (day::PlanRowMark{false, {}, QStringLiteral("checkmark.circle")}));

    // An empty counterpart is what counts as no person; the mark then takes the connector's
    // symbol.
    Loop reminder = rowItem("reminder", K::reminder);
    reminder.counterpart.clear();
    ConnectorRef reminders;
    reminders.id = QStringLiteral("reminder");
    reminders.symbol = QStringLiteral("bell");
    reminder.connector = reminders;
    EXPECT_EQ(day::planRowMark(reminder), (day::PlanRowMark{false, {}, QStringLiteral("bell"), {}, true}));

    // Same kind, same bell and no person either; only the connector's id differs. The purple
    // therefore hangs on the id "reminder", not on the symbol.
    Loop other = reminder;
    ConnectorRef tracker = reminders;
    tracker.id = QStringLiteral("tracker");
    other.connector = tracker;
    EXPECT_FALSE(day::planRowMark(other).purple);
}

// The two flags of planRowModel are told apart here: the first comes back as `quiet`, the second
// marks the leading row and brings the explanation.
TEST(PlanRow, OnlyTheLeadingRowExplainsAndAClickFocusesTheItem) {
    RowWorld w;
    Loop l = rowItem("lead");
    coreState(*w.model).setLoops({l});
    const day::PlanRowModel plain = day::planRowModel(*w.model, l, true, false);
    EXPECT_FALSE(plain.explanation.has_value());
    EXPECT_TRUE(plain.quiet);
    EXPECT_FALSE(plain.focused);
    const day::PlanRowModel lead = day::planRowModel(*w.model, l, false, true);
    ASSERT_TRUE(lead.explanation.has_value());
    EXPECT_FALSE(lead.explanation->isEmpty());

    // The press carries only an id, which is why the item was put into the core state above.
    day::pressPlanRow(*w.model, QStringLiteral("lead"));
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), QStringLiteral("lead"));
    // The row is built again because it takes its focus from the model at the time it is built;
    // `plain` dates from before the press.
    EXPECT_TRUE(day::planRowModel(*w.model, l, false, false).focused);
}

} // namespace
} // namespace brx::plan_row_test
