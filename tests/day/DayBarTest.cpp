// The day section's working-day bar: its words and styled runs before,
// through and after the day (a day that ends before it starts among them),
// the fill and dot for the fraction, its spoken label, and the drawn bar's
// fill and dot at the start, the middle and the end of the day, by its
// pixels. Berlin time, US English; a day from 8:45 to 16:30.

#include "day/DayBar.h"
#include "model/DayTextFormat.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::day_bar_test {
namespace {

using Role = day::DayBarPiece::Role;

// Create one before any call to the time helpers below, because they turn wall-clock times into
// timestamps in the current zone. Each test keeps it alive to its end, as the words and labels are
// made under the same settings.
struct BarZone {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"Europe/Berlin"};
};

Timestamp at(int h, int mi, int s = 0) { return test::local(test::kWednesday, h, mi, s); }

// Only the present moment varies. The day is 7 h 45 min long, or 465 minutes, which is the figure
// shown at its very start.
day::DayBar dayAt(Timestamp now) { return {at(8, 45), at(16, 30), now}; }

// Checks the plain sentence and the styled runs from the same bar, so the two cannot drift apart.
// The runs carry no spaces; those appear only in the sentence.
TEST(DayBar, WordsAndRunsThroughTheDay) {
    const BarZone zone;
    struct Case {
        const char* name;
        day::DayBar bar;
        const char* words;
        std::vector<day::DayBarPiece> runs;
    };
    const auto d = [](const char* t) { return day::DayBarPiece{QString::fromLatin1(t), Role::digits}; };
    const auto u = [](const char* t) { return day::DayBarPiece{QString::fromLatin1(t), Role::unit}; };
    const day::DayBarPiece left{QStringLiteral("left"), Role::left};
    const auto words = [](const char* t) { return day::DayBarPiece{QString::fromLatin1(t), Role::words}; };
    // The start belongs to the day and the end does not: 8:45 already counts down, while 16:30 is
    // past. Seconds are cut off, so 59 seconds read as 0 min. Past an hour, 4 extra minutes are
    // dropped and 5 are shown. When the day ends before it starts, reaching the end decides: with
    // 9:00 to 8:00, 8:30 is past wind-down although the start is still ahead.
    const std::vector<Case> cases{
        {"at the start", dayAt(at(8, 45)), "7 h 45 min left", {d("7"), u("h"), d("45"), u("min"), left}},
        {"2 h 15 min to go", dayAt(at(14, 15)), "2 h 15 min left", {d("2"), u("h"), d("15"), u("min"), left}},
        {"45 minutes to go", dayAt(at(15, 45)), "45 min left", {d("45"), u("min"), left}},
        {"59 seconds to go", dayAt(at(16, 29, 1)), "0 min left", {d("0"), u("min"), left}},
        {"exactly an hour", dayAt(at(15, 30)), "1 h left", {d("1"), u("h"), left}},
        {"64 minutes", dayAt(at(15, 26)), "1 h left", {d("1"), u("h"), left}},
        {"65 minutes", dayAt(at(15, 25)), "1 h 5 min left", {d("1"), u("h"), d("5"), u("min"), left}},
        {"at the end", dayAt(at(16, 30)), "Past wind-down", {words("Past wind-down")}},
        {"after the end", dayAt(at(19, 0)), "Past wind-down", {words("Past wind-down")}},
        {"before the start", dayAt(at(7, 0)), "Before your day starts", {words("Before your day starts")}},
        {"ends before it starts, early", {at(9, 0), at(8, 0), at(7, 0)}, "Before your day starts",
         {words("Before your day starts")}},
        {"ends before it starts, between", {at(9, 0), at(8, 0), at(8, 30)}, "Past wind-down",
         {words("Past wind-down")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(day::remainingWords(c.bar), QString::fromLatin1(c.words));
        EXPECT_EQ(day::remainingText(c.bar), c.runs);
    }
}

// The fill is the fraction of the width but at least 4, and the dot begins 4.5 before the fill's
// end but never left of 0. Half of 200 gives a fill of 100 and a dot at 95.5. At the start, 4 less
// 4.5 would be negative, so the dot stays at 0. On a bar 3 wide the fill is still 4.
TEST(DayBar, FillAndDotFollowTheFraction) {
    const BarZone zone;
    struct Case {
        const char* name;
        day::DayBar bar;
        double width;
        double fraction, fill, dot;
    };
    // Half of the 465 minutes is 232.5, which puts this moment at 12:37:30.
    const Timestamp half = at(8, 45) + (at(16, 30) - at(8, 45)) / 2;
    // The fraction stays between 0 and 1 outside the day. A day that ends before it starts has to
    // give 0: at 8:30, dividing -30 minutes by -60 would otherwise show a bar half full.
    const std::vector<Case> cases{
        {"at the start", dayAt(at(8, 45)), 200, 0, 4, 0},
        {"before the start", dayAt(at(7, 0)), 200, 0, 4, 0},
        {"half way", dayAt(half), 200, 0.5, 100, 95.5},
        {"at the end", dayAt(at(16, 30)), 200, 1, 200, 195.5},
        {"after the end", dayAt(at(20, 0)), 200, 1, 200, 195.5},
        {"ends before it starts", {at(9, 0), at(8, 0), at(8, 30)}, 200, 0, 4, 0},
        {"a bar narrower than the dot", dayAt(at(16, 30)), 3, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayBarModel bar(c.bar);
        EXPECT_DOUBLE_EQ(bar.fraction(), c.fraction);
        EXPECT_DOUBLE_EQ(bar.fillWidth(c.width), c.fill);
        EXPECT_DOUBLE_EQ(bar.dotOffset(c.width), c.dot);
    }
}

TEST(DayBar, TimesTooltipAndSpokenLabel) {
    const BarZone zone;
    const day::DayBar bar = dayAt(at(14, 15));
    // The expected times come from the same formatter as the rest of the app's short times, so
    // this test pins the words and the dash around them, not the clock format.
    const QString start = shortTimeText(at(8, 45));
    const QString end = shortTimeText(at(16, 30));
    EXPECT_EQ(day::dayBarTimeRange(bar), start + QStringLiteral(" \u2013 ") + end);
    EXPECT_EQ(day::dayBarTooltip(bar), start + QStringLiteral(" to ") + end);
    EXPECT_EQ(day::dayBarSpoken(bar),
              QStringLiteral("Your working day, ") + start + QStringLiteral(" to ") + end +
                  QStringLiteral(". 2 h 15 min left."));
}

// The drawn bar, 200 wide at x = 10 of a window 220 wide.
struct DrawnBar {
    // Declared first so that it is already capturing when the window below loads, and messages
    // from the QML end up in it.
    test::LogCapture log;
    // The window is handed a pointer to this model, so it must be declared before the window: it
    // is then built earlier and destroyed later.
    DayBarModel model;
    test::QmlWindow shown;
    QQuickWindow* window = nullptr;
    QImage image;
    int centre = 0; // the bar's middle row
    // Read back from the window, so the pixel checks follow the palette instead of repeating a
    // colour here.
    QColor track;

    explicit DrawnBar(const day::DayBar& bar)
        : model(bar), shown(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property DayBarModel bar
    readonly property color track: Paper.stone
    width: 220; height: 80; visible: true; color: "black"
    DayBar { x: 10; y: 10; width: 200; view: win.bar }
})",
                            {{QStringLiteral("bar"), QVariant::fromValue(&model)}}) {
        window = shown.window;
        // A constructor cannot use the fatal assertions, so it records a failure and returns. The
        // window stays null, and the ASSERT_TRUE after each construction ends the test.
        if (!window) {
            ADD_FAILURE() << shown.error;
            return;
        }
        image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const auto* drawn = window->findChild<QQuickItem*>(QStringLiteral("dayBar"));
        if (!drawn) {
            ADD_FAILURE() << "no bar";
            return;
        }
        // The bar's middle in window coordinates, used directly as a row of the image. That
        // matches when one unit of the window is one pixel.
        centre = int(drawn->mapToScene({0, drawn->height() / 2}).y());
        track = window->property("track").value<QColor>();
    }

    // Takes a column of the whole window, so the tests add the bar's left edge of 10 to each
    // position along it.
    QColor at(int x) const { return image.pixelColor(x, centre); }
    bool isTrack(int x) const {
        const QColor c = at(x);
        // Allows each channel to be off by 3, so slight differences in rendering do not fail the
        // check.
        return std::abs(c.red() - track.red()) <= 3 && std::abs(c.green() - track.green()) <= 3 &&
               std::abs(c.blue() - track.blue()) <= 3;
    }
    // The dot's middle: the sheet's white.
    bool isDotMiddle(int x) const { return at(x).lightness() > 245; }
    // Filled: neither the track nor the dot, and coloured (blue over red).
    bool isFill(int x) const { return !isTrack(x) && !isDotMiddle(x) && at(x).blue() > at(x).green(); }
};

TEST(DayBarDrawing, FillAndDotAtTheStartTheMiddleAndTheEnd) {
    const BarZone zone;
    const Timestamp half = at(8, 45) + (at(16, 30) - at(8, 45)) / 2;
    {
        SCOPED_TRACE("start");
        const DrawnBar bar(dayAt(at(8, 45)));
        ASSERT_TRUE(bar.window);
        // The fill is only 4 wide here and lies under the dot, so no filled pixel is looked for.
        EXPECT_TRUE(bar.isDotMiddle(10 + 4)) << "the dot at the leading edge";
        EXPECT_TRUE(bar.isTrack(10 + 20));
        EXPECT_TRUE(bar.isTrack(10 + 190));
        // Any message logged while loading or drawing the bar fails the test, even if the pixels
        // are right.
        EXPECT_TRUE(bar.log.empty()) << bar.log.all().toStdString();
    }
    {
        SCOPED_TRACE("half way");
        const DrawnBar bar(dayAt(half));
        ASSERT_TRUE(bar.window);
        // The fill ends at 100 and the dot is centred there, so the probes at 90 and 110 fall
        // clear of it on either side.
        EXPECT_TRUE(bar.isFill(10 + 10));
        EXPECT_TRUE(bar.isFill(10 + 90));
        EXPECT_TRUE(bar.isDotMiddle(10 + 100));
        EXPECT_TRUE(bar.isTrack(10 + 110));
        EXPECT_TRUE(bar.isTrack(10 + 190));
    }
    {
        SCOPED_TRACE("end");
        const DrawnBar bar(dayAt(at(16, 30)));
        ASSERT_TRUE(bar.window);
        EXPECT_TRUE(bar.isFill(10 + 10));
        EXPECT_TRUE(bar.isFill(10 + 190));
        // The bar covers columns 10 to 209, so this pixel lies just beyond it. The dot must be
        // drawn past the bar's edge and not be clipped; the window's extra 10 columns leave room
        // for that.
        EXPECT_TRUE(bar.isDotMiddle(10 + 200)) << "the dot's middle on the end of the fill";
    }
}

} // namespace
} // namespace brx::day_bar_test
