// The last call as it reaches a notification server on the test's own bus:
// posted by the tick once on a day with something due, its body escaped for
// a server that reads markup, and its click naming the day's note, which
// opens the main list rather than a card.

#include "day/DayNotes.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/CardTexts.h"
#include "ui/NotificationDelegate.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx::last_call_bus {
namespace {

const QDate kWednesday(2026, 12, 16);

struct LastCallOnBus : test::ModelOnBus {
    test::ScopedTimeZone zone{"America/New_York"};

    void SetUp() override {
        ModelOnBus::SetUp();
        if (IsSkipped())
            return;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.shutdownHour = 16;
            p.shutdownMinute = 30;
        });
    }
    void tickAt(Timestamp t) {
        test::setNow(model, t);
        day::postDayNotifications(model);
    }
};

TEST_F(LastCallOnBus, PostedOnceEscapedAndOpensTheList) {
    Loop card = test::loop(QStringLiteral("gmail:1"));
    card.counterpart = QStringLiteral("Ann <b>Lee</b>");
    card.title = QStringLiteral("<img src=x> & the deck");
    card.askedBy = test::local(kWednesday, 12, 0);
    coreState(model).setLoops({card});

    for (int minute = 25; minute < 60; ++minute)
        tickAt(test::local(kWednesday, 15, minute));
    ASSERT_TRUE(test::spinUntil([&] { return !server->notified.empty(); }));
    ASSERT_EQ(server->notified.size(), 1u);
    const auto& got = server->notified.front();
    EXPECT_EQ(got.summary, "1 due today");
    EXPECT_FALSE(got.body.contains(u'<')) << got.body.toStdString();
    EXPECT_TRUE(got.body.contains(QStringLiteral("&lt;img src=x&gt; &amp;"))) << got.body.toStdString();
    EXPECT_TRUE(got.body.endsWith(u'.'));

    // A click names the day's note; that opens the main list, no card.
    const qint64 day = Calendar::current().dayNumber(test::local(kWednesday, 12, 0));
    ASSERT_TRUE(test::spinUntil([&] { return !answers->identifierOf(got.number).isEmpty(); }));
    server->invoke(got.number, QString::fromLatin1(NotificationDelegate::kOpen));
    ASSERT_TRUE(test::spinUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("lastcall:%1").arg(day)});
    EXPECT_EQ(triage::notificationTarget(opened.front(), coreState(model).loops()),
              triage::NotificationTarget::dayRhythm);
}

} // namespace
} // namespace brx::last_call_bus
