// The midday check-in as it reaches a notification server on the test's own
// bus: its body quotes card titles from outside, and a server that reads
// markup gets them escaped.

#include "day/DayNotes.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "state/Preferences.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx::midday_check_in_bus {
namespace {

// Drives the day tick once with a single promise on the list and checks the text the server
// received. The fixture pins the locale and time zone; the test then fills the preferences, the
// list and the day's record of sent notes before the tick runs.
const QDate kDay(2025, 6, 11); // a Wednesday

struct MiddayOnBus : test::ModelOnBus {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"Europe/Berlin"};
};

TEST_F(MiddayOnBus, ATitleFromOutsideArrivesEscaped) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.middayCheckInChoice = true;
        p.morningHour = 8;
        p.morningMinute = 45;
        p.shutdownHour = 16;
        p.shutdownMinute = 30;
    });
    // At 14:00 the day is past its 8:45 morning time and short of its 16:30 shutdown, while the
    // promise falls due at 17:00 the same day.
    const Timestamp now = test::local(kDay, 14, 0);
    Loop promise = test::rankedReply(QStringLiteral("gmail:p"), 0.5, test::local(kDay, 8, 0));
    promise.kind = Loop::Kind::promise;
    promise.title = QStringLiteral("<a href=\"https://x\">y</a>");
    promise.counterpart = QStringLiteral("Ann");
    PromiseRef due;
    due.dueDate = test::local(kDay, 17, 0);
    promise.promise = due;
    coreState(model).setLoops({promise});
    // Enters the morning note as already sent, so the one notification awaited below is the midday
    // one. The key must carry the day number of the same moment the tick runs at.
    dayState(model).notified.insert(QStringLiteral("morning:") +
                                    QString::number(Calendar::current().dayNumber(now)));

    const auto posted = nextNotified([&] {
        test::setNow(model, now);
        day::postDayNotifications(model);
    });
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->summary, QStringLiteral("Free until wind-down"));
    EXPECT_FALSE(posted->body.contains(QStringLiteral("<a"))) << posted->body.toStdString();
    // Quotes are escaped as well as angle brackets, so the whole link arrives as readable text.
    EXPECT_TRUE(posted->body.contains(QStringLiteral("&lt;a href=&quot;https://x&quot;&gt;y&lt;/a&gt;")))
        << posted->body.toStdString();
}

} // namespace
} // namespace brx::midday_check_in_bus
