// The locale's own patterns for a skeleton, kept per locale (ICU writes a
// narrow no-break space before the day period).
#include "foundation/ZonedDateText.h"

#include <QLocale>
#include <QString>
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

} // namespace
} // namespace brx
