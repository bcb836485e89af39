// Whether the day's plan is due to start, and marking its start in the model
// and the user defaults.

#include "model/records/CalendarDayNumber.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx {
namespace {

const QDate kPlanDay(2026, 3, 4); // a Wednesday

using test::local;

class PlanStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.json"));
        model = build();
    }
    std::unique_ptr<AppModel> build() {
        AppModel::Env env = world.env();
        env.defaults = defaults.get();
        auto m = std::make_unique<AppModel>(env);
        m->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        m->core().savingStopped = true;
        return m;
    }
    void at(QDate day, int h, int mi) { model->core().exactNow = local(day, h, mi); }
    qint64 dayNumber(QDate day) const { return Calendar::current().dayNumber(local(day, 12, 0)); }
    void meetingAt(QDate day, int h) {
        model->core().setMeetings({test::halfHourMeeting(QStringLiteral("Sync"), local(day, h, 0))});
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    test::ModelWorld world;
    std::unique_ptr<AppModel> model;
};

TEST_F(PlanStart, ThePlanIsDueFromFiveUntilItStartsOrTheDayWindsDown) {
    enum class On { nothing, meeting, followUp, reply };
    struct Case {
        const char* name;
        int hour, minute;
        On on;
        std::optional<int> startedDaysAgo;
        std::optional<bool> windDownOverride;
        bool due;
    };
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
        model = build();
        at(kPlanDay, c.hour, c.minute);
        if (c.on == On::meeting)
            meetingAt(kPlanDay, 18);
        if (c.on == On::followUp || c.on == On::reply) {
            Loop l = test::loop(QStringLiteral("l1"), c.on == On::reply ? Loop::Kind::reply : Loop::Kind::followUp);
            l.receivedAt = local(kPlanDay, 8, 0);
            model->core().setLoops({l});
        }
        if (c.startedDaysAgo)
            model->day().setPlanStartedDay(dayNumber(kPlanDay.addDays(-*c.startedDaysAgo)));
        if (c.windDownOverride) {
            model->day().setShutdownOverrideDay(dayNumber(kPlanDay));
            model->day().setShutdownOverride(c.windDownOverride);
        }
        EXPECT_EQ(model->isPlanDue(), c.due);
    }
}

TEST_F(PlanStart, MarkingTheStartKeepsTheDayAndMovesTheMomentOutsideDemoMode) {
    QSignalSpy dayChanged(&model.get()->day(), &DayState::planStartedDayChanged);
    meetingAt(kPlanDay, 18);
    at(kPlanDay, 9, 0);
    ASSERT_TRUE(model->isPlanDue());
    model->markPlanStarted();
    EXPECT_FALSE(model->isPlanDue());
    EXPECT_EQ(model->day().planStartedDay(), dayNumber(kPlanDay));
    EXPECT_EQ(model->day().planStartedAt(), local(kPlanDay, 9, 0));
    EXPECT_FALSE(model->day().planStartedWithSamples);
    EXPECT_EQ(dayChanged.count(), 1);

    at(kPlanDay, 9, 30);
    model->markPlanStarted();
    EXPECT_EQ(dayChanged.count(), 1) << "the same day is not announced again";
    EXPECT_EQ(model->day().planStartedAt(), local(kPlanDay, 9, 30));
    EXPECT_EQ(defaults->integerValue(QStringLiteral("planStartedDay")), dayNumber(kPlanDay));
    EXPECT_EQ(defaults->doubleValue(QStringLiteral("planStartedAt")), local(kPlanDay, 9, 30).seconds);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("planStartedWithSamples")), false);

    // With the samples shown the moment of the start stays as it was.
    model->core().mutatePrefs([](Preferences& p) { p.demoMode = true; });
    at(kPlanDay.addDays(1), 9, 0);
    model->markPlanStarted();
    EXPECT_EQ(model->day().planStartedDay(), dayNumber(kPlanDay.addDays(1)));
    EXPECT_EQ(dayChanged.count(), 2);
    EXPECT_TRUE(model->day().planStartedWithSamples);
    EXPECT_EQ(model->day().planStartedAt(), local(kPlanDay, 9, 30));
    EXPECT_EQ(defaults->integerValue(QStringLiteral("planStartedDay")), dayNumber(kPlanDay.addDays(1)));
    EXPECT_EQ(defaults->doubleValue(QStringLiteral("planStartedAt")), local(kPlanDay, 9, 30).seconds);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("planStartedWithSamples")), true);

    // After a restart the plan reads as started that day.
    model = build();
    at(kPlanDay.addDays(1), 10, 0);
    meetingAt(kPlanDay.addDays(1), 18);
    EXPECT_EQ(model->day().planStartedDay(), dayNumber(kPlanDay.addDays(1)));
    EXPECT_EQ(model->day().planStartedAt(), local(kPlanDay, 9, 30));
    EXPECT_TRUE(model->day().planStartedWithSamples);
    EXPECT_FALSE(model->isPlanDue());
}

} // namespace
} // namespace brx
