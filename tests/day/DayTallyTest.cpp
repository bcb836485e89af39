// The day tally of what closed today, its phrase, and names joined for a
// sentence.

#include "day/DayTally.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx::day_tally {
namespace {

using K = Loop::Kind;
using S = Loop::Source;

// Makes a loop that is already done, by default from Gmail. Tests that need an open or a sample
// loop change the result afterwards. The name fits resolutions such as "Nudged Ana" and "Ana
// replied".
Loop tallied(const QString& id, K kind, const char* resolution, Timestamp closedAt, S source = S::gmail) {
    Loop l = test::loop(id, kind, source);
    l.status = Loop::Status::done;
    l.closedAt = closedAt;
    l.resolution = QString::fromUtf8(resolution);
    l.counterpart = QStringLiteral("Ana Ruiz");
    return l;
}

TEST(DayTally, CountsTodaysClosingsByHowTheyWereHandled) {
    for (const char* zone : {"America/New_York", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        // Read after the zone is set, so that the calendar and the moments from test::local agree
        // on where the day begins.
        const Calendar calendar = Calendar::current();
        const Timestamp until = test::local(test::kWednesday, 17, 0);
        const Timestamp morning = test::local(test::kWednesday, 9, 0);
        Loop sample = tallied("sample", K::reply, "Sent", morning);
        sample.isDemo = true;
        Loop stillOpen = tallied("open", K::reply, "Sent", morning);
        stillOpen.status = Loop::Status::open;
        // Several rows differ from a counted one in a single point, so a wrong filter shows in the
        // sum. "after until" (one minute late), sample and stillOpen all read "Sent" like the
        // first row; letting one in would push replies above 2. "yesterday", closed at 23:59,
        // matches "kept" but for its day and would make promisesKept 2.
        const std::vector<Loop> loops{
            tallied("sent", K::reply, "Sent", morning),
            tallied("gmail", K::reply, "Replied in Gmail", morning),
            tallied("marked", K::reply, "Marked done", morning),
            tallied("nudged", K::followUp, "Nudged Ana", morning),
            tallied("answered", K::followUp, "Ana replied", morning),
            tallied("follow done", K::followUp, "Marked done", morning),
            tallied("kept", K::promise, "Marked done", morning),
            tallied("review", K::review, "Accepted", morning, S::calendar),
            tallied("handoff", K::handoff, "Done", morning, S::codex),
            tallied("dismissed", K::reply, "Dismissed", morning),
            tallied("not yours", K::review, "Not yours", morning),
            tallied("case", K::reply, "dismissed", morning),
            tallied("yesterday", K::promise, "Marked done", test::local(test::kWednesday.addDays(-1), 23, 59)),
            tallied("after until", K::reply, "Sent", until + 60),
            tallied("agent", K::question, "Done", morning, S::claudeCode),
            sample,
            stillOpen,
        };
        // The counts add up to 2 + 1 + 1 + 3 + 2 = 9 for 17 loops, so eight of them must add
        // nothing.
        EXPECT_EQ(day::DayTally::count(loops, until, calendar),
                  (day::DayTally{.replies = 2, .nudges = 1, .promisesKept = 1, .done = 3, .dismissed = 2}));
    }
}

TEST(DayTally, TextNamesTheCountsAboveZero) {
    // The five numbers stand in the order replies, nudges, promisesKept, done, dismissed. A tally
    // of zeros gives no text at all rather than an empty string, so callers have to handle
    // nullopt.
    struct Case {
        day::DayTally tally;
        std::optional<QString> text;
    };
    // Reply, nudge and promise take a plural from 2 on; "done" and "dismissed" stay the same for
    // every number.
    const Case cases[] = {
        {{1, 0, 2, 1, 0}, QStringLiteral("1 reply, 2 promises kept, 1 done")},
        {{2, 1, 1, 3, 1}, QStringLiteral("2 replies, 1 nudge, 1 promise kept, 3 done, 1 dismissed")},
        {{0, 4, 0, 0, 2}, QStringLiteral("4 nudges, 2 dismissed")},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tally.text(), c.text) << c.text.value_or(QStringLiteral("none")).toStdString();
}

TEST(ListOfNames, ThreeByTheLocaleMoreAsACount) {
    const TextList six{"Ana", "Bo", "Cy", "Di", "Ed", "Flo"};
    const auto first = [&](qsizetype n) { return TextList(six.begin(), six.begin() + n); };
    {
        // The inner scope ends this locale before the British one is set below.
        const test::ScopedLocale locale(QLocale(QStringLiteral("en_US")));
        EXPECT_EQ(day::listOfNames({}), QString());
        EXPECT_EQ(day::listOfNames(first(1)), QStringLiteral("Ana"));
        EXPECT_EQ(day::listOfNames(first(3)), QStringLiteral("Ana, Bo, and Cy"));
        // From four names on, the first three are kept and the rest counted: 4 - 3 gives "1
        // other", 6 - 3 gives "3 others". This form has no comma before "and", even in the US
        // locale.
        EXPECT_EQ(day::listOfNames(first(4)), QStringLiteral("Ana, Bo, Cy and 1 other"));
        EXPECT_EQ(day::listOfNames(six), QStringLiteral("Ana, Bo, Cy and 3 others"));
    }
    // British English joins the same three names without the comma before "and", so the short form
    // has to come from the locale and not from a fixed pattern.
    const test::ScopedLocale british(QLocale(QStringLiteral("en_GB")));
    EXPECT_EQ(day::listOfNames(first(3)), QStringLiteral("Ana, Bo and Cy"));
}

} // namespace
} // namespace brx::day_tally
