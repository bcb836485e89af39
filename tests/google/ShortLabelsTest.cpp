/*
 * Checks the compact texts for ages, waits and clipped strings against tables of input and
 * expected label. Ages count back from a fixed moment in a fixed zone and locale, so the calendar
 * labels don't depend on the machine running the tests.
 */
#include "model/records/ShortLabels.h"

#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

TEST(ShortLabels, ShortAgo) {
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("America/New_York");
    const Timestamp now = Timestamp::fromUnixSeconds(1797523200); // 2026-12-17 16:00 UTC
    // Ages round down to the whole unit: 6 days 23 hours is still 6d. At 604800 seconds, seven
    // days, a date without its year takes over.
    const struct {
        double age;
        const char* label;
    } cases[] = {{59.9, "now"},   {60, "1m"},       {3599, "59m"},          {3600, "1h"},         {86399, "23h"},
                 {86400, "1d"},   {6 * 86400 + 23 * 3600, "6d"}, {-600, "now"}, {604800, "Dec 10"}, {400 * 86400.0, "Nov 12"}};
    for (const auto& c : cases)
        EXPECT_EQ(str(shortAgo(now - c.age, now)), c.label) << c.age;
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(str(shortAgo(now - 604800, now)), "10. Dez.");
}

TEST(ShortLabels, WaitTextAndClippedText) {
    const struct {
        qint64 seconds;
        const char* text;
    } waits[] = {{0, "now"}, {-5, "now"}, {1, "1 sec"}, {59, "59 sec"}, {60, "1 min"}, {61, "2 min"}, {119, "2 min"},
                 {120, "2 min"}, {121, "3 min"}};
    // Waits round up instead, so 61 seconds already reads 2 min.
    for (const auto& w : waits)
        EXPECT_EQ(str(waitText(w.seconds)), w.text) << w.seconds;
    const QString exact(28, u'a');
    EXPECT_EQ(clippedText(28, exact), exact);
    EXPECT_EQ(str(clippedText(28, exact + u'b')), str(exact + q(u"\u2026")));
    // The cut falls among the spaces, which are dropped before the ellipsis.
    EXPECT_EQ(str(clippedText(5, u"abc    defgh")), str(q(u"abc\u2026")));
    const QString family = q(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // A family is three emoji joined into one visible character, so two of them fit a limit of 2.
    EXPECT_EQ(clippedText(2, family + family), family + family);
    EXPECT_EQ(str(clippedText(1, family + family)), str(family + q(u"\u2026")));
}

} // namespace
} // namespace brx
