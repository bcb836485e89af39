/*
 * Checks the reading and writing of ISO 8601 timestamps against seconds counted from the start of
 * 2001 in UTC. One table drives parseISO8601Date and another formatISO8601Date, and the last loop
 * chains the two over a thousand milliseconds on each side of the reference date. The reader takes
 * several spellings of one instant but the writer produces a single one, so only text already in
 * the writer's form comes back unchanged.
 */
#include "foundation/Iso8601.h"

#include <gtest/gtest.h>

#include <limits>

namespace brx {
namespace {

struct Reading {
    const char* text;
    double seconds; // since 2001-01-01T00:00:00Z
};

TEST(Iso8601, ReadsTheInternetFormsWithAndWithoutFractions) {
    // 2025-03-04 is 8828 days after the reference date: 8828 * 86400 + 33330 seconds for 09:15:30
    // gives 762772530. An offset is subtracted to reach UTC, so 10:15:30+01:00 and 04:45:30-04:30
    // give that same number.
    const Reading cases[] = {
        {"2025-03-04T09:15:30.250Z", 762772530.25},
        {"2025-03-04T09:15:30Z", 762772530},
        {"2025-03-04T10:15:30+01:00", 762772530},
        {"2025-03-04T04:45:30-04:30", 762772530},
        {"2025-03-04T09:15:30.000+00:00", 762772530},
        {"2025-03-04T09:15:30.5Z", 762772530.5},
        {"2025-03-04T09:15:30.123456789Z", 762772530123 / 1000.0}, // kept to the millisecond
        {"2025-03-04T23:30:00-01:00", 762827400},                  // the next day in UTC
        {"2024-02-29T23:59:59Z", 730943999},
        {"2001-01-01T00:00:00Z", 0},
        {"2000-01-01T00:00:00Z", -31622400},
        {"1969-12-31T23:59:59.999Z", -978307200001 / 1000.0},
    };
    for (const Reading& c : cases) {
        const auto t = parseISO8601Date(QString::fromLatin1(c.text));
        ASSERT_TRUE(t) << c.text;
        // The doubles are compared exactly, with no tolerance, so the parsed value must be the
        // very double that the whole millisecond count divided by 1000.0 gives.
        EXPECT_EQ(t->seconds, c.seconds) << c.text;
    }
}

// Digits in the right places are not enough: 2025-02-29 is refused while 2024-02-29 is read above,
// so month lengths and leap years count.
TEST(Iso8601, RefusesEveryOtherForm) {
    const char* const cases[] = {
        "",
        "tomorrow at nine",
        "2025-03-04",                      // a date alone
        "2025-03-04T09:15:30",             // no offset
        "2025-03-04T09:15:30.250",         // no offset
        "2025-03-04T09:15Z",               // no seconds
        "2025-03-04 09:15:30Z",
        "2025-03-04t09:15:30Z",
        "2025-03-04T09:15:30z",
        "2025-03-04T09:15:30.Z",
        "2025-03-04T09:15:30.1234567890Z", // ten fraction digits
        "2025-03-04T09:15:30+0100",
        "2025-03-04T09:15:30+01",
        "2025-03-04T09:15:30+24:00",
        "2025-03-04T09:15:30+01:00Z",
        "2025-02-29T00:00:00Z",
        "2025-04-31T00:00:00Z",
        "2025-13-01T00:00:00Z",
        "2025-00-01T00:00:00Z",
        "2025-03-00T00:00:00Z",
        "2025-03-04T24:00:00Z",
        "2025-03-04T09:60:00Z",
        "2025-03-04T09:15:60Z",
        " 2025-03-04T09:15:30Z",
        "2025-03-04T09:15:30Z ",
        "25-03-04T09:15:30Z",
        "+2025-03-04T09:15:30Z",
        "2025-3-4T9:15:30Z",
    };
    for (const char* text : cases)
        EXPECT_EQ(parseISO8601Date(QString::fromLatin1(text)), std::nullopt) << text;
    // Digits of other scripts are not digits here.
    EXPECT_EQ(parseISO8601Date(u"\uFF12025-03-04T09:15:30Z"), std::nullopt);
}

TEST(Iso8601, WritesThreeFractionDigitsInUtc) {
    const Reading cases[] = {
        {"2025-03-04T09:15:30.250Z", 762772530.25},
        {"2025-03-04T09:15:30.000Z", 762772530},
        {"2025-03-04T09:15:30.123Z", 762772530.1239}, // cut, not rounded up
        {"2001-01-01T00:00:00.000Z", 0},
        {"2000-12-31T23:59:59.999Z", -0.001},
        {"2000-12-31T23:59:59.999Z", -0.0005},         // cut towards the past
        {"1969-12-31T23:59:59.999Z", -978307200.001},
        {"2024-02-29T12:00:00.000Z", 730900800},
    };
    for (const Reading& c : cases)
        EXPECT_EQ(formatISO8601Date(Timestamp{c.seconds}), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(formatISO8601Date(Timestamp{std::numeric_limits<double>::quiet_NaN()}), QString());
    EXPECT_EQ(formatISO8601Date(Timestamp{std::numeric_limits<double>::infinity()}), QString());

    // Every millisecond of a second reads back and writes out as it was, on
    // both sides of the reference date.
    for (const char* second : {"2025-03-04T09:15:30", "1999-12-31T23:59:59"}) {
        // A fraction such as .123 has no exact double and may be stored slightly low, where plain
        // cutting would lose a millisecond. Trying all thousand values shows that none slips.
        for (int ms = 0; ms < 1000; ++ms) {
            const QString text = QStringLiteral("%1.%2Z").arg(QLatin1String(second)).arg(ms, 3, 10, QChar(u'0'));
            const auto t = parseISO8601Date(text);
            ASSERT_TRUE(t) << text.toStdString();
            ASSERT_EQ(formatISO8601Date(*t), text);
        }
    }
}

} // namespace
} // namespace brx
