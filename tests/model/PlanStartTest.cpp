// Whether the day's plan is due to start, and marking its start in the model
// and the user defaults.

#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "model/records/CalendarDayNumber.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

const QDate kPlanDay(2026, 3, 4); // a Wednesday

using test::local;

// The user defaults belong to the fixture and not to the model, so calling build() again acts as a
// restart: the new model reads what the last one wrote.
class PlanStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.json"));
        model = build();
    }
    // Demo mode is turned off in every model built here, as marking a start behaves differently
    // while samples are shown.
    ModelHolder build() {
        AppModelEnv env = world.env();
        env.defaults = defaults.get();
        auto m = makeModel(env);
        coreState(*m).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        coreState(*m).savingStopped = true;
        return m;
    }
    // Sets the clock of the present model, so it has to be called again after each build().
    void at(QDate day, int h, int mi) { coreState(*model).exactNow = local(day, h, mi); }
    // Noon is well inside the day, so a change of the clocks can't push the moment into a
    // neighbouring day.
    qint64 dayNumber(QDate day) const { return Calendar::current().dayNumber(local(day, 12, 0)); }
    void meetingAt(QDate day, int h) {
        coreState(*model).setMeetings({test::halfHourMeeting(QStringLiteral("Sync"), local(day, h, 0))});
    }

    // The environment holds a bare pointer to defaults, so the model is declared last and thereby
    // destroyed before the things it uses.
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    test::ModelWorld world;
    ModelHolder model;
};

TEST_F(PlanStart, ThePlanIsDueFromFiveUntilItStartsOrTheDayWindsDown) {
    enum class On { nothing, meeting, followUp, reply };
    struct Case {
        const char* name;
        int hour, minute;
        On on;
        // None means never started, 0 the plan's own day and 1 the day before, which no longer
        // counts.
        std::optional<int> startedDaysAgo;
        std::optional<bool> windDownOverride;
        bool due;
    };
    // 4:59 and 5:00 bracket the start of the window. At 17:00 the meeting at 18:00 is still to
    // come, so the wind-down alone makes that row not due, and an override of false makes it due
    // again.
    const Case cases[] = {
        {"before five", 4, 59, On::meeting, {}, {}, false},
        {"at five", 5, 0, On::meeting, {}, {}, true},
        {"nothing left today", 9, 0, On::nothing, {}, {}, false},
        {"a follow-up", 9, 0, On::followUp, {}, {}, true},
        {"a reply", 9, 0, On::reply, {}, {}, true},
        {"started today", 9, 0, On::meeting, 0, {}, false},
        {"started yesterday", 9, 0, On::meeting, 1, {}, true},
        {"after the wind-down", 17, 0, On::meeting, {}, {}, false},
        {"kept open after the wind-down", 17, 0, On::meeting, {}, false, true},
        {"wound down early", 9, 0, On::meeting, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row leaves behind the meetings, loops and overrides of the row
        // before.
        model = build();
        at(kPlanDay, c.hour, c.minute);
        if (c.on == On::meeting)
            meetingAt(kPlanDay, 18);
        if (c.on == On::followUp || c.on == On::reply) {
            Loop l = test::loop(QStringLiteral("l1"), c.on == On::reply ? Loop::Kind::reply : Loop::Kind::followUp);
            l.receivedAt = local(kPlanDay, 8, 0);
            coreState(*model).setLoops({l});
        }
        if (c.startedDaysAgo)
            dayState(*model).setPlanStartedDay(dayNumber(kPlanDay.addDays(-*c.startedDaysAgo)));
        // The override is stored with the number of the day it applies to, here the day being
        // planned.
        if (c.windDownOverride) {
            dayState(*model).setShutdownOverrideDay(dayNumber(kPlanDay));
            dayState(*model).setShutdownOverride(c.windDownOverride);
        }
        EXPECT_EQ(isPlanDue(*model), c.due);
    }
}

TEST_F(PlanStart, MarkingTheStartKeepsTheDayAndMovesTheMomentOutsideDemoMode) {
    // Bound to this model's DayState, so its count is read only before the model is replaced
    // further down.
    QSignalSpy dayChanged(&dayState(*model.get()), &DayState::planStartedDayChanged);
    meetingAt(kPlanDay, 18);
    at(kPlanDay, 9, 0);
    // Makes sure the plan was due beforehand; otherwise the check after marking would prove
    // nothing.
    ASSERT_TRUE(isPlanDue(*model));
    markPlanStarted(*model);
    EXPECT_FALSE(isPlanDue(*model));
    EXPECT_EQ(dayState(*model).planStartedDay(), dayNumber(kPlanDay));
    EXPECT_EQ(dayState(*model).planStartedAt(), local(kPlanDay, 9, 0));
    EXPECT_FALSE(dayState(*model).planStartedWithSamples);
    EXPECT_EQ(dayChanged.count(), 1);

    at(kPlanDay, 9, 30);
    // Marking again on the same day moves the moment from 9:00 to 9:30 while the day, and so the
    // signal count, stays put.
    markPlanStarted(*model);
    EXPECT_EQ(dayChanged.count(), 1) << "the same day is not announced again";
    EXPECT_EQ(dayState(*model).planStartedAt(), local(kPlanDay, 9, 30));
    EXPECT_EQ(defaults->integerValue(QStringLiteral("planStartedDay")), dayNumber(kPlanDay));
    EXPECT_EQ(defaults->doubleValue(QStringLiteral("planStartedAt")), local(kPlanDay, 9, 30).seconds);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("planStartedWithSamples")), false);

    // With the samples shown the moment of the start stays as it was.
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // On the next day with samples, the day number and the samples flag move on and are written to
    // the defaults, but the moment remains 9:30 of the first day.
    at(kPlanDay.addDays(1), 9, 0);
    markPlanStarted(*model);
    EXPECT_EQ(dayState(*model).planStartedDay(), dayNumber(kPlanDay.addDays(1)));
    EXPECT_EQ(dayChanged.count(), 2);
    EXPECT_TRUE(dayState(*model).planStartedWithSamples);
    EXPECT_EQ(dayState(*model).planStartedAt(), local(kPlanDay, 9, 30));
    EXPECT_EQ(defaults->integerValue(QStringLiteral("planStartedDay")), dayNumber(kPlanDay.addDays(1)));
    EXPECT_EQ(defaults->doubleValue(QStringLiteral("planStartedAt")), local(kPlanDay, 9, 30).seconds);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("planStartedWithSamples")), true);

    // After a restart the plan reads as started that day.
    model = build();
    at(kPlanDay.addDays(1), 10, 0);
    // The new model has no meetings. Without this one the plan would not be due anyway, and the
    // last check could not show that the stored day is what holds it back.
    meetingAt(kPlanDay.addDays(1), 18);
    EXPECT_EQ(dayState(*model).planStartedDay(), dayNumber(kPlanDay.addDays(1)));
    EXPECT_EQ(dayState(*model).planStartedAt(), local(kPlanDay, 9, 30));
    // build() has turned demo mode off again, so this flag comes from the defaults and not from
    // the present mode.
    EXPECT_TRUE(dayState(*model).planStartedWithSamples);
    EXPECT_FALSE(isPlanDue(*model));
}

} // namespace
} // namespace brx
