// The locale's own patterns for a skeleton, kept per locale (ICU writes a
// narrow no-break space before the day period), and moments written by
// pattern, by formats kept per locale and zone.
#include "foundation/ZonedDateText.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Each locale keeps its own patterns, however the asks interleave, and the
// C locale reads as US English.
TEST(BestDatePattern, EachLocaleAndSkeletonHasItsOwnPatternWhateverTheOrderOfAsking) {
    struct Case {
        QLocale locale;
        const char* skeleton;
        const char* pattern;
    };
    const Case cases[] = {
        {QLocale(QStringLiteral("en_US")), "jmm", "h:mm\u202F" "a"},
        {QLocale(QStringLiteral("en_GB")), "jmm", "HH:mm"},
        {QLocale(QStringLiteral("en_US")), "MMMd", "MMM d"},
        {QLocale(QStringLiteral("en_GB")), "MMMd", "d MMM"},
        {QLocale(QStringLiteral("de_DE")), "jmm", "HH:mm"},
        {QLocale::c(), "jmm", "h:mm\u202F" "a"},
        {QLocale(QStringLiteral("en_US")), "EEEE", "cccc"},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(bestDatePattern(QString::fromLatin1(c.skeleton), c.locale).toStdString(), c.pattern)
                << c.locale.name().toStdString() << " " << c.skeleton << " round " << round;
}

// One kept format of a locale and zone writes each pattern it is asked for
// as a format made for that pattern alone would, however patterns, locales
// and zones take turns (3:04 PM UTC on Tuesday 5 March 2024 is already
// Wednesday in Tokyo).
TEST(ZonedDateText, EachPatternReadsTheSameWhateverWasWrittenBeforeIt) {
    struct Case {
        const char* locale;
        const char* zone;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", "America/New_York", "EEEE", "Tuesday"},
        {"en_US", "America/New_York", "MMM d", "Mar 5"},
        {"en_GB", "Europe/London", "EEEE d MMMM", "Tuesday 5 March"},
        {"en_US", "America/New_York", "h:mm a", "10:04 AM"},
        {"de_DE", "Asia/Tokyo", "EEEE", "Mittwoch"},
        {"en_US", "America/New_York", "yyyy-MM-dd HH:mm", "2024-03-05 10:04"},
        {"de_DE", "Asia/Tokyo", "d. MMMM, HH:mm", "6. M\u00E4rz, 00:04"},
        {"en_GB", "Europe/London", "HH:mm", "15:04"},
        {"en_US", "America/New_York", "EEEE", "Tuesday"},
    };
    const Timestamp at = Timestamp::fromUnixSeconds(1709651040);
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(zonedDateText(at, QString::fromLatin1(c.pattern), QLocale(QString::fromLatin1(c.locale)),
                                    QTimeZone(c.zone))
                          .toStdString(),
                      QString::fromUtf8(c.text).toStdString())
                << c.locale << " " << c.zone << " " << c.pattern << " round " << round;
    const PosixDateFormatter mail = posixDateFormatter(QStringLiteral("EEE, dd MMM yyyy HH:mm:ss Z"), QTimeZone::utc());
    EXPECT_EQ(mail.text(at).toStdString(), "Tue, 05 Mar 2024 15:04:00 +0000");
    EXPECT_EQ(zonedDateText(at, QStringLiteral("EEE h:mm a"), QLocale::c(), QTimeZone::utc()).toStdString(),
              "Tue 3:04 PM");
    EXPECT_EQ(mail.text(at + 86400).toStdString(), "Wed, 06 Mar 2024 15:04:00 +0000");
}

} // namespace
} // namespace brx
