// The week lines: on a Monday the week ahead's meetings, its busiest day and
// the promises due up to Saturday; and the last seven days' preps, fixes
// shipped and customers told. New York and Berlin time on a fake clock.

#include "day/WeekLines.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace brx {
namespace week_lines_test {
namespace {

// 2025-06-09 is a Monday.
const QDate kMonday(2025, 6, 9);
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

// Offsets count from the Monday and may be negative: -1 is the Sunday before it, 5 the Saturday
// that ends the span.
Timestamp onDay(int offset, int h, int mi = 0) {
    return test::local(kMonday.addDays(offset), h, mi);
}

// The tables keep day and clock time instead of a Timestamp, because the same row is used in both
// zones. The moment is worked out inside the zone loop, after the DayWorld for that zone exists.
struct Slot {
    int day; // days after Monday
    int hour;
    int minute = 0;
};

// The ids are m0, m1 and so on, taken from the size before the push, so they differ within one
// list but repeat from one case to the next.
std::vector<Meeting> meetingsAt(const std::vector<Slot>& times) {
    std::vector<Meeting> out;
    for (const Slot& s : times)
        out.push_back(test::halfHourMeeting(QStringLiteral("m%1").arg(out.size()), onDay(s.day, s.hour, s.minute)));
    return out;
}

// Starts from a reply card and turns it into a promise, so the kind and the promise part have to
// be set together. An empty due leaves the promise undated, which the table uses to show that such
// a promise is not counted.
Loop promiseCard(const QString& id, std::optional<Timestamp> due) {
    Loop l = test::rankedReply(id, 0.5, onDay(0, 8));
    l.kind = Loop::Kind::promise;
    PromiseRef promise;
    promise.dueDate = due;
    l.promise = promise;
    return l;
}

TEST(WeekLines, TheWeekAheadOnAMonday) {
    struct Case {
        const char* name;
        Slot now;
        std::vector<Slot> meetings;
        std::vector<std::optional<Slot>> promisesDue; // none: a promise without a due date
        // No value means that no line is offered at all, which is a different result from an empty
        // string.
        std::optional<QString> line;
        bool demo = false;
    };
    // Tuesday has three meetings, Monday two and Thursday two, so the total is 7 and Tuesday leads
    // with 3. Monday's two are at 13:00 and 15:00, and the row at 23:59 still counts them, so
    // meetings already over stay in the total.
    const std::vector<Slot> example{{1, 9}, {1, 11}, {1, 15}, {0, 13}, {0, 15}, {3, 10}, {3, 14}};
    // Together the rows show when a day is named. Three on Tuesday beside other days is enough,
    // even in a tie with Thursday; two is not enough in the 2, 2, 1 row; and four on a single day
    // name no day, as there is nothing to compare. The last row's promise was due at 08:00 and the
    // clock says 09:00, yet it counts: the span does not begin at the present moment.
    const Case cases[] = {
        {"the example week", {0, 9}, example, {Slot{2, 17}, Slot{2, 18}},
         QStringLiteral("This week: 7 meetings, the most on Tuesday (3) \u00B7 2 promises due.")},
        {"all day long on Monday", {0, 23, 59}, example, {}, QStringLiteral("This week: 7 meetings, the most on Tuesday (3).")},
        {"not on a Tuesday", {1, 9}, example, {Slot{2, 17}}, std::nullopt},
        {"not on a Sunday", {-1, 9}, example, {Slot{2, 17}}, std::nullopt},
        {"not in demo mode", {0, 9}, example, {Slot{2, 17}}, std::nullopt, true},
        {"nothing in the span", {0, 9}, {{7, 9}}, {Slot{8, 9}}, std::nullopt},
        {"one busy day is no busiest day", {0, 9}, {{2, 9}, {2, 10}, {2, 11}, {2, 14}}, {},
         QStringLiteral("This week: 4 meetings.")},
        {"two, two and one", {0, 9}, {{0, 9}, {0, 10}, {1, 9}, {1, 10}, {4, 9}}, {},
         QStringLiteral("This week: 5 meetings.")},
        {"a tie names the earliest day", {0, 9}, {{3, 9}, {3, 10}, {3, 11}, {1, 9}, {1, 10}, {1, 11}}, {},
         QStringLiteral("This week: 6 meetings, the most on Tuesday (3).")},
        {"Friday night is in, Saturday and Sunday evening out", {0, 9}, {{4, 23, 30}, {5, 0}, {-1, 20}}, {},
         QStringLiteral("This week: 1 meeting.")},
        {"promises in the span with a date", {0, 9}, {}, {Slot{4, 23, 59}, Slot{5, 0}, Slot{-1, 12}, std::nullopt},
         QStringLiteral("This week: 1 promise due.")},
        {"one of each", {0, 9}, {{2, 9}}, {Slot{0, 8}}, QStringLiteral("This week: 1 meeting \u00B7 1 promise due.")},
    };
    for (const char* zone : kZones) {
        // One world serves every case of a zone, so each pass has to set the clock, the demo
        // preference, the meetings and the cards again. A value left out here would carry over
        // from the row before.
        test::DayWorld w(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            w.start(onDay(c.now.day, c.now.hour, c.now.minute));
            // Written for the ordinary rows too, since the demo row would otherwise leave demo
            // mode on for those after it.
            coreState(*w.model).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
            dayState(*w.model).setWeekMeetings(meetingsAt(c.meetings));
            std::vector<Loop> loops;
            for (const std::optional<Slot>& due : c.promisesDue)
                loops.push_back(promiseCard(QStringLiteral("p:%1").arg(loops.size()),
                                            due ? std::optional(onDay(due->day, due->hour, due->minute)) : std::nullopt));
            coreState(*w.model).setLoops(loops);
            EXPECT_EQ(day::weekAheadLine(*w.model), c.line);
        }
    }

    // A meeting whose start is no real time is not in the span.
    test::DayWorld w("America/New_York");
    w.start(onDay(0, 9));
    dayState(*w.model).setWeekMeetings(
        {test::halfHourMeeting(QStringLiteral("odd"), Timestamp{std::nan("")})});
    // Comparisons with NaN are false, so a span test written as "before the start or past the end"
    // would let this meeting in. Expecting no line pins down that it has to be kept out.
    EXPECT_FALSE(day::weekAheadLine(*w.model));
}

TEST(WeekLines, TheBusiestDayIsNamedInTheUsersLanguage) {
    test::DayWorld w("Europe/Berlin");
    test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    w.start(onDay(0, 9));
    dayState(*w.model).setWeekMeetings(meetingsAt({{1, 9}, {1, 10}, {1, 11}, {2, 9}}));
    // Only the name of the day follows the locale; the sentence around it stays English. Tuesday
    // has 3 of the 4 meetings and Wednesday the other one, so a day is named.
    EXPECT_EQ(day::weekAheadLine(*w.model), QStringLiteral("This week: 4 meetings, the most on Dienstag (3)."));
}

// The last seven days, counted back from Wednesday noon.
struct WeekWorld : test::DayWorld {
    // The base class is constructed first, then the member now is worked out, and the body starts
    // the clock last. That order matters: onDay needs the zone's world in place, and start needs
    // now to be set.
    explicit WeekWorld(const char* zone) : DayWorld(zone) { start(now); }
    const Timestamp now = onDay(2, 12);

    Loop fix(const char* id, std::optional<double> mergedDaysAgo, bool demo = false) const {
        // The card itself came 20 days ago, well outside the week, so a fix that counts does so by
        // its merge time and not by the card's age.
        Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, now - 20 * 86400.0);
        l.kind = Loop::Kind::promise;
        l.isDemo = demo;
        PromiseRef promise;
        // A fix is a promise whose fixes field is set. Without mergedDaysAgo the merge time stays
        // empty and the fix is still open; a negative number puts the merge after now, so -1 means
        // tomorrow at noon.
        promise.fixes = CustomerReport::bug;
        if (mergedDaysAgo)
            promise.mergedAt = now - *mergedDaysAgo * 86400;
        l.promise = promise;
        return l;
    }
    Activity entry(Activity::Kind kind, double secondsAgo, std::optional<Loop> card = std::nullopt) const {
        Activity a;
        // The id is built from the age alone, so entries of the same age share one. The replies
        // below rely on being counted one by one in spite of that.
        a.id = QStringLiteral("a:%1").arg(secondsAgo);
        a.kind = kind;
        a.at = now - secondsAgo;
        a.source = LoopSource::gmail;
        if (card)
            a.card = *card;
        return a;
    }
    // The meeting is optional so that a prep tied to no meeting can be logged as well. The source
    // defaults to the calendar, and one entry below overrides it.
    Activity prep(std::optional<const char*> meeting, double secondsAgo,
                  LoopSource source = LoopSource::calendar) const {
        Activity a = entry(Activity::Kind::prepped, secondsAgo);
        a.source = source;
        if (meeting)
            a.prepFor = QString::fromLatin1(*meeting);
        return a;
    }
};

TEST(WeekLines, ThisWeeksPrepsFixesAndCustomersTold) {
    const double day = 86400;
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        WeekWorld w(zone);
        const Loop shipped = w.fix("f:shipped", 2);
        const Loop old = w.fix("f:old", 8); // merged eight days ago
        const Loop sample = w.fix("f:sample", 1, true);
        const Loop open = w.fix("f:open", std::nullopt);
        const Loop ahead = w.fix("f:ahead", -1); // a merge time after now still counts
        const Loop logged = w.fix("f:logged", 3);
        coreState(*w.model).setLoops({shipped, old, sample, open, ahead});
        listState(*w.model).setActivity({
            w.prep("m1", 2 * day), w.prep("m1", day), // the same meeting twice counts once
            w.prep(std::nullopt, day), w.prep("m2", day, LoopSource::gmail), // not a calendar prep
            w.prep("m3", 7 * day),                                           // exactly a week old
            w.prep("m4", -3600),                                             // after now
            w.entry(Activity::Kind::markedDone, 30 * day, shipped),          // listed and logged: one fix
            w.entry(Activity::Kind::markedDone, 20 * day, logged),           // only in the log, long ago
            w.entry(Activity::Kind::replied, day, old), // an old fix's customer told yesterday
            w.entry(Activity::Kind::replied, 2 * day, shipped),
            w.entry(Activity::Kind::replied, day, shipped),      // each reply counts
            w.entry(Activity::Kind::replied, day, open),         // not merged
            w.entry(Activity::Kind::nudged, day, shipped),       // not a reply
            w.entry(Activity::Kind::replied, 10 * day, shipped), // before the week
            w.entry(Activity::Kind::replied, day, sample),       // told about a sample fix
            w.prep("m5", std::nan("")),                          // no real time
        });
        // The 3 fixes are shipped, ahead and logged: old was merged eight days ago, open was not
        // merged and sample is a demo card. The 4 customers told are one reply for old, two for
        // shipped and one for sample. So the two counts differ on demo cards, and a reply counts
        // by its own time even when the fix is older than the week.
        EXPECT_EQ(day::thisWeekCounts(*w.model), (day::ThisWeekCounts{2, 3, 4}));
        EXPECT_EQ(day::thisWeekLine(*w.model),
                  QStringLiteral("This week: 2 preps \u00B7 3 fixes shipped \u00B7 4 customers told"));

        // One of each, and a line without a middle count.
        coreState(*w.model).setLoops({shipped});
        listState(*w.model).setActivity({w.prep("m1", day), w.entry(Activity::Kind::replied, day, shipped)});
        EXPECT_EQ(day::thisWeekLine(*w.model),
                  QStringLiteral("This week: 1 prep \u00B7 1 fix shipped \u00B7 1 customer told"));
        // With no cards listed, the log is the sole source of fixes. The old one is past the week,
        // so the fix count is zero and its part drops out of the line with its separator. The
        // three replies have the same id and the same card and still make 3.
        coreState(*w.model).setLoops({});
        listState(*w.model).setActivity({w.prep("m1", day), w.entry(Activity::Kind::replied, day, old),
                                         w.entry(Activity::Kind::replied, day, old),
                                         w.entry(Activity::Kind::replied, day, old)});
        EXPECT_EQ(day::thisWeekLine(*w.model), QStringLiteral("This week: 1 prep \u00B7 3 customers told"));

        // Nothing done: no line.
        listState(*w.model).setActivity({w.prep("m1", 8 * day)});
        // A prep eight days old is outside the seven days, so all counts are zero, and zero counts
        // give no line instead of a bare heading.
        EXPECT_EQ(day::thisWeekCounts(*w.model), day::ThisWeekCounts{});
        EXPECT_FALSE(day::thisWeekLine(*w.model));
    }
}

} // namespace
} // namespace week_lines_test
} // namespace brx
