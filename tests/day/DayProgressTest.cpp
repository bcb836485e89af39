// The working-day bar (its fraction, status words, geometry and the pixels
// of its fill and dot) and the calendar line shown when there are no
// meetings.

#include "day/DayProgress.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"
#include "ui/Paper.h"

#include <QImage>
#include <gtest/gtest.h>

namespace brx::day_progress_test {
namespace {

using test::q;

// Checks the working-day bar in three layers: the fraction and words computed from start, end, now
// and the ended flag, the geometry derived from the fraction, and the pixels of the drawn bar. The
// calendar line is then tested by changing one part of a model at a time and reading the line's
// state again. Times are hour and minute of one fixed Wednesday.
Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

TEST(DayProgressBar, FractionAndStatus) {
    test::ScopedLocale english;
    // For the running case, 9:00 to 14:45 is 5 h 45 min of an 8 h day, so the fraction is 5.75 / 8
    // and 2 h 15 min remain.
    const struct {
        const char* what;
        Timestamp start, end, now;
        // Changes the words between start and wind-down, but not the fraction: ended at 13:00
        // still gives 0.5. Once wind-down has come, "Past wind-down" wins over it.
        bool ended;
        double fraction;
        // The last two cases have their end at 9:00, before their start at 17:00. At 12:00 the end
        // has passed, and that outranks the start still to come; at 8:00 neither has, so the day
        // is yet to begin. Both keep a fraction of 0 and divide by no negative length.
        QString status;
    } cases[] = {
        {"running", at(9, 0), at(17, 0), at(14, 45), false, 5.75 / 8, q("2 h 15 min until wind-down")},
        {"before the start", at(9, 0), at(17, 0), at(8, 0), false, 0, q("Before your day starts")},
        {"past wind-down, even when ended", at(9, 0), at(17, 0), at(18, 0), true, 1, q("Past wind-down")},
        {"exactly at wind-down", at(9, 0), at(17, 0), at(17, 0), false, 1, q("Past wind-down")},
        {"ended early", at(9, 0), at(17, 0), at(13, 0), true, 0.5, q("Done for the day")},
        {"no length, before and after", at(17, 0), at(9, 0), at(12, 0), false, 0, q("Past wind-down")},
        {"before a start that is past its end", at(17, 0), at(9, 0), at(8, 0), false, 0,
         q("Before your day starts")},
    };
    for (const auto& c : cases) {
        const day::DayProgress d{c.start, c.end, c.now, c.ended};
        EXPECT_DOUBLE_EQ(day::progressFraction(d), c.fraction) << c.what;
        EXPECT_EQ(day::statusText(d), c.status) << c.what;
    }
    const day::DayProgress running{at(9, 0), at(17, 0), at(15, 0), false};
    // The times go through shortTimeText so that the expectation follows the same clock format as
    // the code. Whole hours drop the minutes: "2 h".
    EXPECT_EQ(day::progressSpoken(running), q("Your working day, ") + shortTimeText(at(9, 0)) + q(" to ") +
                                                shortTimeText(at(17, 0)) + q(". 2 h until wind-down."));
}

TEST(DayProgressBar, FillAndDotGeometry) {
    // The fill is fraction × width but at least 4, and the dot's left edge lies 4 before that
    // point but not below 0. For 0.01 of 200 the product is 2, so the fill is 4 and the dot stays
    // at 0.
    const struct {
        double fraction, width, fill, dot;
    } cases[] = {{0, 200, 4, 0}, {0.5, 200, 100, 96}, {1, 200, 200, 196}, {0.01, 200, 4, 0}, {0.5, 0, 4, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(day::fillWidth(c.fraction, c.width), c.fill) << c.fraction << " " << c.width;
        EXPECT_DOUBLE_EQ(day::dotOffset(c.fraction, c.width), c.dot) << c.fraction << " " << c.width;
    }
}

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white; alpha is ignored.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The bar drawn 200 wide at x 20: the fill runs to f × 200 (at least 4),
// the track beyond it stays near the paper, and the dot's centre (sea)
// sits on the fraction, never nearer than 4 to the start.
TEST(DayProgressBar, PixelsOfTheFillAndTheDot) {
    test::ScopedLocale english;
    const QColor sea = [] {
        const Paper::RGBA c = Paper::resolve(Paper::Role::sea, Paper::Look{});
        return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
    }();
    // The dot's left edge plus 4 gives its centre: 0 + 4 at 8:00, 96 + 4 at 13:00 and 196 + 4 at
    // 18:00.
    const struct {
        Timestamp now;
        int fillEnd, dotCentre;
    } cases[] = {{at(8, 0), 4, 4}, {at(13, 0), 100, 100}, {at(18, 0), 200, 200}};
    for (const auto& c : cases) {
        DayProgressView view(day::DayProgress{at(9, 0), at(17, 0), c.now, false});
        test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 240; height: 60; visible: true; color: "white"
    property DayProgressView view
    Loader {
        x: 20; width: 200
        active: win.view !== null
        sourceComponent: DayProgress { width: 200; view: win.view }
    }
})");
        ASSERT_TRUE(w.window) << w.error;
        w.window->setProperty("view", QVariant::fromValue(&view));
        // Gives the window time to lay out and draw the newly loaded bar before it is grabbed.
        QTest::qWait(50);
        const QImage image = w.window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const int row = 7; // the middle of the 14-high bar
        // Sampled right of the bar, which ends at x 220, and below its 14 units, so neither track
        // nor dot touches it.
        const QColor paper = image.pixelColor(230, 40);
        // Inside the fill, left of the dot (at f = 0 the dot covers the fill).
        if (c.fillEnd > 8) {
            // The dot reaches 4 left of the fill's end, so 8 to the left lies clear of it: x 92 of
            // the bar for a fill of 100.
            EXPECT_GT(distance(image.pixelColor(20 + c.fillEnd - 8, row), paper), 120) << c.fillEnd;
        }
        // Past the fill the track is faint.
        if (c.fillEnd < 200) {
            // 12 past the end clears the dot's right half. A full bar is skipped because the
            // sample would fall outside it.
            EXPECT_LT(distance(image.pixelColor(20 + c.fillEnd + 12, row), paper), 90) << c.fillEnd;
        }
        EXPECT_LT(distance(image.pixelColor(20 + c.dotCentre, row), sea), 40) << c.dotCentre;
        // The dot is 8 wide: 6 past its centre lies beyond it.
        if (c.dotCentre < 200) {
            EXPECT_GT(distance(image.pixelColor(20 + c.dotCentre + 6, row), sea), 40) << c.dotCentre;
        }
    }
}

struct CalendarLine : testing::Test {
    test::ActingModel acting;
    // Bound to the member above, so acting has to be declared first: members are initialised in
    // that order.
    AppModel& model = *acting.model;
    void SetUp() override {
        coreState(model).savingStopped = true;
        // Demo mode hides the reading and failed states, so it must be off for the tests to reach
        // them.
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
};

// The steps build on each other: recorded failures and the sync time stay in the model, so a later
// state shows what outranks the earlier ones.
TEST_F(CalendarLine, StatesInTheirOrder) {
    const QString none = q("No meetings today");
    const auto state = [&] { return day::noMeetingsState(model, none); };
    using Kind = day::NoMeetingsState::Kind;
    sourcesState(model).setGoogleAccounts({});
    EXPECT_EQ(state(), (day::NoMeetingsState{Kind::none, none, false})); // no Google account
    sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@firm.example"))});
    // The account has no sync time yet, so the line says that it is reading.
    EXPECT_EQ(state(), (day::NoMeetingsState{Kind::reading, q("Reading your calendar\u2026"), false}));
    sourcesState(model).setGoogleSyncedAt(at(9, 0));
    // Only a failing Google account brings the way to the settings.
    recordFailure(model, ErrorSource::connector(q("Linear")), q("down"));
    EXPECT_EQ(state(), (day::NoMeetingsState{Kind::failed, q("Couldn't read your calendar."), false}));
    recordFailure(model, ErrorSource::google(q("me@firm.example")), q("expired"));
    EXPECT_EQ(state(), (day::NoMeetingsState{Kind::failed, q("Couldn't read your calendar."), true}));
    dayState(model).setCalendarRead(true);
    // A calendar that was read wins, although both failures are still recorded.
    EXPECT_EQ(state().kind, Kind::none);
    // Put back to unread, so that the plain line below can come from demo mode alone.
    dayState(model).setCalendarRead(false);
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_EQ(state(), (day::NoMeetingsState{Kind::none, none, false}));
}

TEST_F(CalendarLine, FixOpensTheAccountsTab) {
    int opened = 0;
    sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@firm.example"))});
    sourcesState(model).setGoogleSyncedAt(at(9, 0));
    NoMeetingsLineView view(model, q("No meetings"), [&] { ++opened; });
    EXPECT_FALSE(view.fix());
    recordFailure(model, ErrorSource::google(q("me@firm.example")), q("expired"));
    // The same view object changes its answer after the failure, so it follows the model and keeps
    // no copy from its creation.
    EXPECT_TRUE(view.fix());
    view.openAccountsSettings();
    EXPECT_EQ(listState(model).settingsTab(), q("accounts"));
    // The tab is chosen in the model, while opening the settings is left to the callback, which
    // must run once.
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace brx::day_progress_test
