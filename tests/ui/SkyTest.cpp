#include "ui/Sky.h"

#include "tests/support/ScopedTimeZone.h"

#include <QFileInfo>
#include "tests/support/Moments.h"

#include <gtest/gtest.h>

namespace brx {
namespace {


// Sun times against the published tables. The reference times are those of
// NOAA's Solar Calculator (the algorithm of NOAA's sunrise/sunset
// spreadsheet, which almanacs print to the minute): London, 51.5074° N,
// 0.1278° W, sunrise 04:43 and sunset 21:21 BST on 20 June 2024, sunrise
// 08:04 and sunset 15:53 GMT on 21 December 2024 (to the second by that
// algorithm: 04:43:02, 21:21:23, 08:04:05, 15:53:35).
TEST(SkySunDay, AgreesWithThePublishedTableWithinAMinute) {
    const QTimeZone london("Europe/London");
    struct Case {
        int month, day;
        Timestamp sunrise, sunset;
    };
    const Case cases[] = {
        {6, 20, test::inZone(london, 2024, 6, 20, 4, 43, 2), test::inZone(london, 2024, 6, 20, 21, 21, 23)},
        {12, 21, test::inZone(london, 2024, 12, 21, 8, 4, 5), test::inZone(london, 2024, 12, 21, 15, 53, 35)},
    };
    for (const Case& c : cases) {
        // Any moment of the day gives that day's times.
        for (const int hour : {0, 12, 23}) {
            const Sky::SunDay day = Sky::sunDay(test::inZone(london, 2024, c.month, c.day, hour, 30), london, 51.5074, -0.1278);
            EXPECT_TRUE(day.risesAndSets);
            EXPECT_NEAR(day.sunrise - c.sunrise, 0, 60) << c.month;
            EXPECT_NEAR(day.sunset - c.sunset, 0, 60) << c.month;
            EXPECT_LT(day.dawn, day.sunrise);
            EXPECT_GT(day.dusk, day.sunset);
            // Civil twilight in London lasts 40 to 50 minutes at the solstices.
            EXPECT_NEAR(day.sunrise - day.dawn, 45 * 60, 8 * 60) << c.month;
        }
    }
}

TEST(SkySunDay, PolarDaysAndNightsWithoutDarkness) {
    const QTimeZone utc = QTimeZone::utc();
    // The sun never sets at 70° N in late June: the placeholders of the day.
    const Sky::SunDay polar = Sky::sunDay(test::inZone(utc, 2024, 6, 25, 15), utc, 70, 20);
    const Timestamp start = test::inZone(utc, 2024, 6, 25, 0);
    EXPECT_EQ(polar, (Sky::SunDay{start + 19800, start + 21600, start + 64800, start + 66600, false}));
    // Nor rises in late December.
    EXPECT_FALSE(Sky::sunDay(test::inZone(utc, 2024, 12, 21), utc, 75, 20).risesAndSets);

    // At 63° N on 21 June the sun sets but never gets 6° below the horizon.
    const Sky::SunDay white = Sky::sunDay(test::inZone(utc, 2024, 6, 21), utc, 63, 10);
    EXPECT_TRUE(white.risesAndSets);
    EXPECT_EQ(white.dawn, white.sunrise - 1800);
    EXPECT_EQ(white.dusk, white.sunset + 1800);
    const Sky::SunDay sixty = Sky::sunDay(test::inZone(utc, 2024, 6, 21), utc, 60, 10);
    EXPECT_TRUE(sixty.risesAndSets);
    EXPECT_GT(sixty.sunrise - sixty.dawn, 1800);
}

TEST(SkyPlace, ZoneTableFields) {
    const auto ny = Sky::parseCoordinates(u"+404251-0740023");
    ASSERT_TRUE(ny);
    EXPECT_NEAR(ny->latitude, 40.7141667, 1e-7);
    EXPECT_NEAR(ny->longitude, -74.0063889, 1e-7);
    EXPECT_EQ(Sky::parseCoordinates(u"+2232+08822"), (Sky::Place{22 + 32 / 60.0, 88 + 22 / 60.0}));
    for (const char16_t* bad : {u"+40425-0740023", u"+4042a1-0740023", u"+404251", u"", u"4042-07400"})
        EXPECT_FALSE(Sky::parseCoordinates(bad)) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(Sky::parseAngle(u"-0740023", 3), -(74 + 23 / 3600.0));
    EXPECT_FALSE(Sky::parseAngle(u"0740023", 3));
}

TEST(SkyPlace, FromTheZoneTable) {
    const QString table = QStringLiteral("# comment\tline\n"
                                         "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
                                         "XX\t+99999-bad\tEurope/Berlin\n"
                                         "\n"
                                         "IN\t+2232+08822\tAsia/Kolkata\n");
    EXPECT_EQ(Sky::zonePlace(QTimeZone("America/New_York"), table), (Sky::Place{40 + 42 / 60.0 + 51 / 3600.0,
                                                                              -(74 + 23 / 3600.0)}));
    // A zone the table does not list takes its standard offset: 5:30 → 82.5°.
    const Sky::Place fallback = Sky::zonePlace(QTimeZone("Asia/Kolkata"), QString());
    EXPECT_EQ(fallback, (Sky::Place{40, 82.5}));
    // Berlin's line does not parse: the offset of standard time, also in summer.
    EXPECT_EQ(Sky::offsetPlace(QTimeZone("Europe/Berlin"), test::inZone(QTimeZone::utc(), 2024, 7, 1)), (Sky::Place{40, 15}));
    EXPECT_EQ(Sky::zonePlace(QTimeZone("Europe/Berlin"), table).latitude, 40);
}

TEST(SkyPlace, AnAliasTakesThePlaceOfTheZoneWithTheSameFile) {
    if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/US/Eastern")) ||
        !QTimeZone("US/Eastern").isValid())
        GTEST_SKIP() << "no US/Eastern zone here";
    const Sky::Place place = Sky::zonePlace(QTimeZone("US/Eastern"));
    EXPECT_NEAR(place.latitude, 40.7141667, 1e-6);
    EXPECT_NEAR(place.longitude, -74.0063889, 1e-6);
}

// A zone name from TZ never leads to a file outside the zone folder.
TEST(SkyPlace, ZoneFilesOnlyFromTheZoneFolder) {
    for (const char16_t* bad : {u"../../etc/passwd", u"/etc/passwd", u"Europe/../../../etc/passwd", u"", u"Europe//Berlin",
                                u"./Europe/Berlin", u"Europe/Berlin\n", u"Europe/Berlin/.."})
        EXPECT_FALSE(Sky::zoneFilePath(bad)) << QString::fromUtf16(bad).toStdString();
    if (QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"))) {
        EXPECT_TRUE(Sky::zoneFilePath(u"Europe/Berlin"));
    }

    const test::ScopedTimeZone zone("../../../../etc/passwd");
    EXPECT_EQ(Sky::place().latitude, 40);
}

TEST(SkyPlace, FollowsTheTimeZone) {
    {
        const test::ScopedTimeZone zone("America/New_York");
        EXPECT_NEAR(Sky::place().latitude, 40.714, 1e-3);
    }
    const test::ScopedTimeZone zone("Asia/Kolkata");
    EXPECT_NEAR(Sky::place().latitude, 22.533, 1e-3);
}

TEST(SkyMoon, PhaseAndWords) {
    const QTimeZone utc = QTimeZone::utc();
    // Full moon 25 January 2024 17:54 UTC; new moon 11 January 2024 11:57 UTC.
    EXPECT_NEAR(Sky::moonPhase(test::inZone(utc, 2024, 1, 25, 17, 54)), 0.5, 0.01);
    const double fresh = Sky::moonPhase(test::inZone(utc, 2024, 1, 11, 11, 57));
    EXPECT_LT(std::min(fresh, 1 - fresh), 0.01);
    EXPECT_NEAR(Sky::moonPhase(test::inZone(utc, 2024, 1, 18, 3, 53)), 0.25, 0.015);

    EXPECT_EQ(Sky::moonWords(0.03), QStringLiteral("Waxing crescent, 1% lit"));
    EXPECT_EQ(Sky::moonWords(0.97), QStringLiteral("New moon, 1% lit"));
    EXPECT_EQ(Sky::moonWords(0.5), QStringLiteral("Full moon, 100% lit"));
    EXPECT_EQ(Sky::moonWords(0.25), QStringLiteral("First quarter, 50% lit"));
    EXPECT_EQ(Sky::moonWords(0.75), QStringLiteral("Last quarter, 50% lit"));
    EXPECT_EQ(Sky::moonWords(0.9), QStringLiteral("Waning crescent, 10% lit"));
}

TEST(SkyShowers, NearTheirPeakOnTheNight) {
    const QTimeZone zone("Europe/Berlin");
    struct Case {
        Timestamp when;
        double latitude;
        const char* want;
    };
    const Case cases[] = {
        {test::inZone(zone, 2024, 8, 12, 23), -33, nullptr}, // the Perseids are northern
        {test::inZone(zone, 2024, 8, 13, 10), 50, "Perseids"}, // the night of the 12th
        {test::inZone(zone, 2024, 8, 13, 23), 50, "Perseids"},
        {test::inZone(zone, 2024, 8, 14, 23), 50, nullptr},
        {test::inZone(zone, 2024, 12, 12, 22), -33, "Geminids"},
        {test::inZone(zone, 2024, 1, 2, 22), 10, "Quadrantids"},
        {test::inZone(zone, 2024, 6, 1, 22), 10, nullptr},
    };
    for (const Case& c : cases) {
        const auto got = Sky::meteorShower(c.when, zone, c.latitude);
        if (c.want)
            EXPECT_EQ(got, QString::fromLatin1(c.want));
        else
            EXPECT_FALSE(got) << got->toStdString();
    }
}

} // namespace
} // namespace brx
