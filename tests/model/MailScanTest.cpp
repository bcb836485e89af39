// What a Gmail read asks for: where the inbox read starts and the query.

#include "google/MailReads.h"
#include "model/MailScan.h"

#include <cmath>
#include <gtest/gtest.h>

namespace brx {
namespace {

constexpr qint64 kScanUnix = 1700000000;
// A fraction of a second, so that rounding up would show.
const Timestamp kScanAt = Timestamp::fromUnixSeconds(double(kScanUnix) + 0.75);
const QString kPrefix = QStringLiteral("in:inbox -from:me -category:promotions -category:social after:");

TEST(MailScan, FirstReadAsksForTheWeekAndTheImportantMailOfTheWeekBefore) {
    const MailScan scan = google::mailScan(std::nullopt, kScanAt);
    EXPECT_EQ(scan.inboxQuery, kPrefix + QString::number(kScanUnix - 14 * 86400) + " {after:" +
                                   QString::number(kScanUnix - 7 * 86400) + " is:important}");
    MailScan expected;
    expected.inboxQuery = scan.inboxQuery;
    expected.inboxMax = 300;
    expected.sentMax = 20;
    expected.draftWithin = 86400;
    expected.isLookBack = false;
    EXPECT_EQ(scan, expected);
    EXPECT_EQ(google::inboxReadStart(std::nullopt, kScanAt), kScanAt - 7 * 86400);
}

TEST(MailScan, LaterReadsStartAnHourBeforeTheLastWithinTwoWeeks) {
    struct Case {
        const char* name;
        double lastFromNow; // seconds; positive is in the future
        double startFromNow;
    };
    const Case cases[] = {
        {"ten minutes ago", -600, -4200},
        {"just now", 0, -3600},
        {"twenty days ago", -20 * 86400, -14 * 86400},
        {"thirteen days and a half ago", -13.5 * 86400, -13.5 * 86400 - 3600},
        {"thirty minutes ahead", 1800, -1800},
        {"exactly an hour ahead", 3600, 0},
        {"a second more than an hour ahead", 3601, -14 * 86400},
        {"two hours ahead", 7200, -14 * 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Timestamp last = kScanAt + c.lastFromNow;
        const Timestamp start = google::inboxReadStart(last, kScanAt);
        EXPECT_EQ(start, kScanAt + c.startFromNow);
        const MailScan scan = google::mailScan(last, kScanAt);
        // Whole seconds, the fraction dropped.
        EXPECT_EQ(scan.inboxQuery, kPrefix + QString::number(qint64(std::floor(start.unixSeconds()))));
        EXPECT_EQ(scan.inboxMax, 300);
        EXPECT_EQ(scan.sentMax, 20);
        EXPECT_EQ(scan.draftWithin, std::optional<double>(86400));
        EXPECT_FALSE(scan.isLookBack);
    }
}

TEST(MailScan, FractionsAreDroppedNeverRoundedUp) {
    // 0.999 of a second past a whole second still reads as that second.
    const Timestamp now = Timestamp::fromUnixSeconds(double(kScanUnix) + 0.999);
    const MailScan scan = google::mailScan(now - 600, now);
    EXPECT_EQ(scan.inboxQuery, kPrefix + QString::number(kScanUnix - 4200));
}

} // namespace
} // namespace brx
