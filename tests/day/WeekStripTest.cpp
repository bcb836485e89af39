// The week strip: where each day's point lies, its letters and its spoken
// sentence in two locales, and the painted chart checked by its pixels.

#include "day/WeekStrip.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace weekstriptest {
namespace {

using day::WeekReview;
using test::q;

// Monday 2025-03-03 and the days after it.
std::vector<WeekReview::VeskDay> week(std::initializer_list<qint64> wentOut, std::initializer_list<bool> allClear = {}) {
    std::vector<WeekReview::VeskDay> days;
    int i = 0;
    for (qint64 n : wentOut) {
        const bool clear = i < int(allClear.size()) && allClear.begin()[i];
        days.push_back({test::local(QDate(2025, 3, 3).addDays(i), 0, 0), n, clear});
        ++i;
    }
    return days;
}

void expectPoints(const std::vector<QPointF>& got, const std::vector<QPointF>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), want[i].x(), 1e-9) << "day " << i;
        EXPECT_NEAR(got[i].y(), want[i].y(), 1e-9) << "day " << i;
    }
}

TEST(WeekStripPoints, SpreadOverTheWidthBetweenThePeakAndZeroLines) {
    // Peak 3: the second and fourth days 8 below the top, the first 6 above
    // the bottom, evenly from edge to edge.
    expectPoints(day::weekVeskPoints(week({0, 3, 1, 3, 2}), 200, 46),
                 {{0, 40}, {50, 8}, {100, 40 - 32.0 / 3}, {150, 8}, {200, 40 - 64.0 / 3}});
    // A best day of 1 is drawn at the peak line.
    expectPoints(day::weekVeskPoints(week({0, 1}), 100, 46), {{0, 40}, {100, 8}});
    // One day sits in the middle.
    expectPoints(day::weekVeskPoints(week({2}), 120, 46), {{60, 8}});
    EXPECT_TRUE(day::weekVeskPoints({}, 120, 46).empty());
    EXPECT_EQ(day::weekVeskPeak({}), 1);
    EXPECT_EQ(day::weekVeskPeak(week({0, 0})), 1);
    EXPECT_EQ(day::weekVeskPeak(week({1, 0})), 1);
    EXPECT_EQ(day::weekVeskPeak(week({4, 9, 2})), 9);
}

TEST(WeekStripPoints, AreaClosesDownToTheBottomAndOneDayHasNoCurve) {
    const std::vector<QPointF> points = day::weekVeskPoints(week({1, 3}), 100, 46);
    const std::vector<day::PathStep> area = day::weekVeskSmoothPath(points, 46, /*area=*/true);
    ASSERT_EQ(area.size(), 5U);
    EXPECT_EQ(area[2].to, QPointF(100, 46));
    EXPECT_EQ(area[3].to, QPointF(0, 46));
    EXPECT_EQ(area[4].kind, day::PathStep::Kind::close);
    EXPECT_EQ(day::weekVeskSmoothPath(points, 46, /*area=*/false).size(), 2U);
    EXPECT_EQ(day::weekVeskSmoothPath({{60, 8}}, 46, false).size(), 1U);
    EXPECT_TRUE(day::weekVeskSmoothPath({}, 46, true).empty());
}

TEST(WeekStripWords, NarrowLettersAndTheSpokenWeekFollowTheLocale) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    {
        const test::ScopedLocale english;
        EXPECT_EQ(day::weekVeskLetters(week({1, 1, 1, 1, 1})), (QStringList{"M", "T", "W", "T", "F"}));
        EXPECT_EQ(day::weekVeskAccessibilityText(week({2, 0}, {true, false})),
                  q("This week: Monday 2 done, brenvix; Tuesday 0 done"));
        EXPECT_EQ(day::weekVeskAccessibilityText({}), q("This week: "));
    }
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(day::weekVeskLetters(week({1, 1, 1, 1, 1})), (QStringList{"M", "D", "M", "D", "F"}));
    EXPECT_EQ(day::weekVeskAccessibilityText(week({2})), q("This week: Montag 2 done"));
}

TEST(WeekStripDays, RoundTripThroughQml) {
    const std::vector<WeekReview::VeskDay> days = week({0, 3, 1}, {false, true});
    EXPECT_EQ(day::weekVeskDaysOf(day::weekVeskDayList(days)), days);
}

// The first row from the top, in the column `x` of the chart, that the
// painting darkened.
int firstInkRow(const QImage& image, int x, int top) {
    for (int y = top; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 200)
            return y;
    return -1;
}

TEST(WeekStripPaint, PeakEightPointsFromTheTopZeroSixAboveTheBottom) {
    const test::LogCapture log;
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property var days
    width: 220; height: 80; visible: true; color: "white"
    WeekVesk {
        objectName: "vesk"
        x: 10 - bleed; y: 10 - bleed
        width: 200 + 2 * bleed; height: chartHeight + 2 * bleed
        days: win.days
        lineColor: "black"
        dotColor: "red"
    }
})",
                           {{q("days"), day::weekVeskDayList(week({0, 3, 1, 3, 2}, {true, false}))}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickWindow* window = shown.window;
    const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), 220) << "expected one pixel a point";
    // The chart's top edge is at y = 10; the line is 1.6 wide.
    constexpr int top = 10; // and its leading edge at x = 10
    // The second day (x = 50) at the peak: its line begins 8 - 0.8 below the top.
    // (A row either way for the curve's slope across the pixel.)
    EXPECT_NEAR(firstInkRow(image, top + 50, 0), top + 7, 1);
    // The fifth day's area reaches the bottom edge.
    EXPECT_LT(qGray(image.pixel(top + 199, top + 45)), 255);
    EXPECT_EQ(qGray(image.pixel(top + 199, top + 47)), 255);
    // The first day, all clear with nothing sent: its dot 13 above the bottom
    // (red), then its line 6 above the bottom.
    const QRgb dot = image.pixel(top + 0, top + 46 - 13);
    EXPECT_GT(qRed(dot), 200);
    EXPECT_LT(qGreen(dot), 80);
    const int below = top + 46 - 13 + 4; // past the dot
    EXPECT_NEAR(firstInkRow(image, top + 0, below), top + 39, 1);
    // The fourth day is not all clear: nothing red over it.
    for (int y = 0; y < top + 8; ++y)
        EXPECT_FALSE(qRed(image.pixel(top + 150, y)) > 200 && qGreen(image.pixel(top + 150, y)) < 80) << y;
    EXPECT_TRUE(log.empty()) << log.all().toStdString();
}

} // namespace
} // namespace weekstriptest
} // namespace brx
