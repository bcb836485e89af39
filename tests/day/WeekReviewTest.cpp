// The week review: the locale's week (US English from Sunday, British English
// from Monday), its last work day, the counts and the week strip's days, the
// typical reply, who waited longest, the names in order, and the texts. New
// York and Berlin time.

#include "day/WeekReview.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Interaction.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace week_review_test {
namespace {

using O = Interaction::Outcome;
using K = Loop::Kind;

// 2025-06-13 is a Friday; the US week holding it runs from Sunday 8 June,
// the British one from Monday 9 June.
const QDate kFriday(2025, 6, 13);
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGB(QLocale::English, QLocale::UnitedKingdom);
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};
// Weekdays are numbered from 1 for Sunday, so 2 to 6 are Monday to Friday. The first weekday of a
// locale uses the same numbers.
const std::set<int> kMondayToFriday{2, 3, 4, 5, 6};

// `h:mi` on the day `offset` days from the Friday.
Timestamp on(int offset, int h, int mi = 0, int s = 0) { return test::local(kFriday.addDays(offset), h, mi, s); }

// The display name is the key in capitals, so a result shows which of the two it was built from.
// The time received is counted back from the closing by took, in seconds: 600 is ten minutes, and
// a negative value means received after it was closed.
Interaction closing(const char* person, O outcome, K kind, Timestamp closedAt, double took = 600) {
    Interaction i;
    i.person = QString::fromLatin1(person);
    i.name = i.person.toUpper();
    i.kind = kind;
    i.outcome = outcome;
    i.closedAt = closedAt;
    i.receivedAt = closedAt - took;
    return i;
}

Interaction reply(const char* person, Timestamp closedAt, double took = 600) {
    return closing(person, O::answered, K::reply, closedAt, took);
}

// Without a card id the entry has no card at all, which is how the tests below log a closing that
// cannot be matched to a card brought back.
Activity entry(Activity::Kind kind, Timestamp at, Loop::Source source = Loop::Source::gmail,
               const std::optional<QString>& cardId = std::nullopt) {
    Activity a;
    a.at = at;
    a.kind = kind;
    a.source = source;
    if (cardId)
        a.card = test::loop(*cardId);
    return a;
}

// Reads the current calendar at the moment of the call, so it has to be called after the test has
// set its time zone.
day::WeekCalendar weeks(const QLocale& locale) {
    return day::WeekCalendar{Calendar::current(), day::WeekCalendar::firstWeekdayOf(locale)};
}

// For tests that need closings alone. The empty arguments are, in order, the activity, the open
// cards and the days that were all clear; after the work days comes the table of cards brought
// back. The default now is worked out at each call, so it follows the zone in force there.
day::WeekReview computed(const std::vector<Interaction>& interactions, const day::WeekCalendar& calendar,
                         Timestamp now = on(0, 17)) {
    return day::WeekReview::compute(interactions, {}, {}, {}, kMondayToFriday, {}, now, calendar);
}

TEST(WeekReview, TheWeekBeginsOnTheLocalesFirstDay) {
    EXPECT_EQ(day::WeekCalendar::firstWeekdayOf(kUS), 1);
    EXPECT_EQ(day::WeekCalendar::firstWeekdayOf(kGB), 2);
    EXPECT_EQ(day::WeekCalendar::firstWeekdayOf(QLocale(QLocale::German, QLocale::Germany)), 2);
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        // Friday 13 June falls in the US week from Sunday the 8th, offset -5, to the start of
        // Sunday the 15th, offset 2. The British week begins one day later, at offset -4.
        const std::optional<DateInterval> us = weeks(kUS).weekOf(on(0, 17));
        ASSERT_TRUE(us);
        EXPECT_EQ(us->start, on(-5, 0));
        EXPECT_EQ(us->end(), on(2, 0));
        EXPECT_EQ(weeks(kGB).weekOf(on(0, 17))->start, on(-4, 0));
    }
}

TEST(WeekReview, LastWorkDayOfTheWeek) {
    struct Case {
        const QLocale* locale;
        std::set<int> workDays;
        int offset; // days from the Friday
        bool last;
    };
    // Sunday lies at opposite ends of the two weeks. In the US week it comes first, so Friday is
    // the last work day. In the British week Sunday the 15th is still to come, so Friday is not
    // the last and offset 2 is.
    const std::set<int> sundayToFriday{1, 2, 3, 4, 5, 6};
    const Case cases[] = {
        {&kUS, kMondayToFriday, -1, false}, {&kUS, kMondayToFriday, 0, true},  {&kUS, kMondayToFriday, 1, false},
        {&kGB, kMondayToFriday, 0, true},   {&kUS, sundayToFriday, 0, true},   {&kUS, sundayToFriday, -5, false},
        {&kGB, sundayToFriday, 0, false},   {&kGB, sundayToFriday, 2, true},
    };
    for (const char* zone : kZones) {
        const test::ScopedTimeZone scoped(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << zone << " " << c.locale->name().toStdString() << " " << c.offset);
            // At 23:59 in New York it is already the next day in UTC, so the answer is right only
            // if the day is taken in local time. The Saturday row is false because Saturday is not
            // among the work days.
            EXPECT_EQ(day::isLastWorkDayOfWeek(on(c.offset, 23, 59), c.workDays, weeks(*c.locale)), c.last);
        }
    }
}

TEST(WeekReview, ASundayReplyCountsInTheUSWeekButOnNoWorkDay) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        // The dismissed card adds to neither count: the US week has two replies, from ann and bo,
        // and one heard back, from cy. The British week loses ann's.
        const std::vector<Interaction> interactions{
            reply("ann", on(-5, 10)),                                 // Sunday
            reply("bo", on(-4, 11)),                                  // Monday
            closing("cy", O::theyAnswered, K::followUp, on(-2, 12)), // Wednesday
            closing("di", O::dismissed, K::reply, on(-2, 13)),
        };
        // Clear days are passed as day numbers and not as moments, so the hour given here only has
        // to fall on the Tuesday.
        const std::vector<qint64> allClear{Calendar::current().dayNumber(on(-3, 18))}; // Tuesday
        // Calls compute directly because the helper above passes no clear days, and the strip
        // needs them.
        const auto vesk = [&](const day::WeekCalendar& calendar) {
            return day::WeekReview::compute(interactions, {}, {}, allClear, kMondayToFriday, {}, on(0, 17), calendar)
                .vesk;
        };
        // Each entry is the start of the day, how much went out and whether it was clear. The
        // strip runs over the work days, so ann's Sunday reply appears nowhere and both locales
        // give the same five days. Wednesday has two closings but counts one.
        const std::vector<day::WeekReview::VeskDay> days{
            {on(-4, 0), 1, false}, {on(-3, 0), 0, true}, {on(-2, 0), 1, false},
            {on(-1, 0), 0, false}, {on(0, 0), 0, false},
        };
        const day::WeekReview us = computed(interactions, weeks(kUS));
        EXPECT_EQ(us.replies, 2);
        EXPECT_EQ(us.heardBack, 1);
        EXPECT_EQ(vesk(weeks(kUS)), days);
        const day::WeekReview gb = computed(interactions, weeks(kGB));
        EXPECT_EQ(gb.replies, 1); // the Sunday before belongs to the week before
        EXPECT_EQ(vesk(weeks(kGB)), days);
        // On the Tuesday the strip stops at today.
        EXPECT_EQ(day::WeekReview::compute(interactions, {}, {}, allClear, kMondayToFriday, {}, on(-3, 9),
                                           weeks(kUS))
                      .vesk.size(),
                  2u);
    }
}

TEST(WeekReview, WindowTakesBothEnds) {
    const test::ScopedTimeZone scoped("Europe/Berlin");
    const Timestamp now = on(0, 17);
    // Closings a and b sit exactly on the week's start and on now, and both count. The other two
    // miss by one second on either side, so a change from "at or before" to "before" at one end
    // would show here.
    const day::WeekReview review = computed(
        {reply("a", on(-4, 0)), reply("b", now), reply("c", on(-4, 0) - 1), reply("d", now + 1)}, weeks(kGB), now);
    EXPECT_EQ(review.replies, 2);
    // Both people have one reply, so the later one, b, comes first. The order is not that of the
    // input.
    EXPECT_EQ(review.repliedTo, (TextList{QStringLiteral("B"), QStringLiteral("A")}));
}

TEST(WeekReview, TypicalReplyIsTheUpperMedian) {
    struct Case {
        std::vector<double> took;
        std::optional<double> typical;
    };
    // The value taken is at index n / 2 of the sorted list. For 600 and 10800 that is index 1, so
    // 10800 and not the mean; for 4, 1, 3, 2 it is index 2 of 1, 2, 3, 4, so 3. A negative time
    // comes out as 0, and no replies give no value.
    const Case cases[] = {
        {{}, std::nullopt},      {{600}, 600},           {{600, 10800}, 10800},
        {{300, 100, 200}, 200}, {{4, 1, 3, 2}, 3},      {{-50, 900}, 900},
        {{-50}, 0},
    };
    const test::ScopedTimeZone scoped("America/New_York");
    for (const Case& c : cases) {
        std::vector<Interaction> interactions;
        // The replies close an hour apart on the Thursday, inside the week, in the order of the
        // row. The unsorted rows therefore check that the median sorts by duration and not by time
        // closed.
        for (size_t n = 0; n < c.took.size(); ++n)
            interactions.push_back(reply("p", on(-1, 9 + int(n)), c.took[n]));
        EXPECT_EQ(computed(interactions, weeks(kUS)).typicalReply, c.typical) << c.took.size();
    }
}

TEST(WeekReview, PeopleByCountThenLatestThenKey) {
    const test::ScopedTimeZone scoped("America/New_York");
    struct Case {
        std::vector<Interaction> replies;
        TextList names;
    };
    // One row for each rule. Three replies put ann before bo's one; at one reply each bo's later
    // time wins; and with the same count and the same time the key decides, so ann comes first
    // though bo is listed first.
    const Case cases[] = {
        {{reply("bo", on(-1, 9)), reply("ann", on(-1, 10)), reply("ann", on(-1, 11)), reply("ann", on(-1, 8))},
         {QStringLiteral("ANN"), QStringLiteral("BO")}},
        {{reply("ann", on(-1, 9)), reply("bo", on(-1, 10))}, {QStringLiteral("BO"), QStringLiteral("ANN")}},
        {{reply("bo", on(-1, 9)), reply("ann", on(-1, 9))}, {QStringLiteral("ANN"), QStringLiteral("BO")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day::WeekReview::peopleNames(c.replies), c.names);
    // One name per person key: two people of one display name both show.
    Interaction other = reply("ann2", on(-1, 9));
    // The keys ann and ann2 differ while the display names are equal. Grouping by name would merge
    // them into one entry; grouping by key gives the name twice.
    other.name = QStringLiteral("ANN");
    EXPECT_EQ(day::WeekReview::peopleNames({reply("ann", on(-1, 10)), other}),
              (TextList{QStringLiteral("ANN"), QStringLiteral("ANN")}));
}

TEST(WeekReview, LongestWaitingIsTheOldestRealOpenReply) {
    const test::ScopedTimeZone scoped("America/New_York");
    const auto openReply = [](const char* id, const char* who, Timestamp received) {
        Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, received);
        l.counterpart = QString::fromLatin1(who);
        return l;
    };
    // The demo card and the promise are eight days older than Ann's reply, so either would win if
    // it were not passed over. The demo is no real card, and the promise is no reply.
    Loop demo = openReply("g:demo", "Dee Demo", on(-9, 9));
    demo.isDemo = true;
    Loop promise = openReply("g:promise", "Pat Promise", on(-9, 9));
    promise.kind = K::promise;
    const std::vector<Loop> active{demo, promise, openReply("g:new", "Ned New", on(0, 9)),
                                   openReply("g:ann", "Ann Lee", on(-1, 9)), openReply("g:bo", "Bo Bay", on(-1, 9))};
    const day::WeekReview review =
        day::WeekReview::compute({}, {}, active, {}, kMondayToFriday, {}, on(0, 17), weeks(kUS));
    ASSERT_TRUE(review.longestWaiting);
    // Ann and Bo have waited since the same moment, and Ann, who is listed first, is the one
    // expected. Only the first name is kept from "Ann Lee".
    EXPECT_EQ(*review.longestWaiting, (day::WeekReview::Waiting{QStringLiteral("Ann"), on(-1, 9)}));

    struct Case {
        std::optional<double> typical;
        bool waiting;
        std::optional<QString> line;
    };
    // The two sentences are independent. 10800 seconds reads as a few hours and 1800 as within an
    // hour, while a typical reply of eight days is left unsaid. With neither part there is no
    // line.
    const Case cases[] = {
        {10800, true, QStringLiteral("You usually replied within a few hours. Ann has waited longest, since yesterday.")},
        {8 * 86400.0, true, QStringLiteral("Ann has waited longest, since yesterday.")},
        {1800, false, QStringLiteral("You usually replied within an hour.")},
        {std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        day::WeekReview r;
        r.typicalReply = c.typical;
        if (c.waiting)
            r.longestWaiting = review.longestWaiting;
        EXPECT_EQ(r.habitsLine(on(0, 17)), c.line);
    }
    day::WeekReview longAgo;
    // Monday is four days before now, so the line uses the name of the weekday; one day before, as
    // in the rows above, reads "yesterday".
    longAgo.longestWaiting = day::WeekReview::Waiting{QStringLiteral("Ann"), on(-4, 9)};
    EXPECT_EQ(longAgo.habitsLine(on(0, 17)), QStringLiteral("Ann has waited longest, since Monday."));
}

TEST(WeekReview, InvitationsCaughtAndBroughtBack) {
    const test::ScopedTimeZone scoped("Europe/Berlin");
    using A = Activity::Kind;
    // The three caught are the closings on Wednesday for g:back and g:early and the one on
    // Thursday without a card. The entry after now is left out, though its card was brought back
    // as well.
    const std::vector<Activity> activity{
        entry(A::answered, on(-1, 9), Loop::Source::calendar),
        entry(A::answered, on(-1, 9), Loop::Source::gmail),                 // an answer, not an invitation
        entry(A::answered, on(-7, 9), Loop::Source::calendar),              // last week
        entry(A::closedOnItsOwn, on(-2, 9), Loop::Source::gmail, "g:back"), // brought back after
        entry(A::closedOnItsOwn, on(-2, 9), Loop::Source::gmail, "g:early"), // brought back before
        entry(A::closedOnItsOwn, on(-1, 9)),                                 // no card
        entry(A::closedOnItsOwn, on(1, 9), Loop::Source::gmail, "g:back"),   // after now
    };
    // Being in this table is not enough. Card g:back was closed on Wednesday and brought back on
    // Thursday, so it counts. Card g:early was brought back on Tuesday, before Wednesday's
    // closing, so that closing still stands and the count is 1.
    const QHash<QString, Timestamp> back{{QStringLiteral("g:back"), on(-1, 9)},
                                         {QStringLiteral("g:early"), on(-3, 9)}};
    const day::WeekReview review =
        day::WeekReview::compute({}, activity, {}, {}, kMondayToFriday, back, on(0, 17), weeks(kGB));
    EXPECT_EQ(review.invitations, 1);
    EXPECT_EQ(review.caught, 3);
    EXPECT_EQ(review.broughtBack, 1);
    EXPECT_EQ(review.caughtLine(), QStringLiteral("3 caught for you this week · 1 brought back"));
    day::WeekReview none;
    EXPECT_EQ(none.caughtLine(), std::nullopt);
    none.caught = 2;
    EXPECT_EQ(none.caughtLine(), QStringLiteral("2 caught for you this week"));
}

TEST(WeekReview, CopyTextNamesTheCountsAboveZero) {
    // Set for the whole test, so that the machine's own locale cannot alter the expected text.
    const test::ScopedLocale locale(kUS);
    day::WeekReview r;
    EXPECT_EQ(r.copyText(), QStringLiteral("What I closed this week:"));
    r.caught = 4; // not copied
    r.replies = 5;
    // Five names are cut to the first three, and 5 - 3 gives the "2 others". The kept promise
    // below has two names for a count of one: the names come straight from their list and are not
    // checked against the count.
    r.repliedTo = {"Ann", "Bo", "Cy", "Di", "Ed"};
    r.promisesKept = 1;
    r.keptFor = {"Ann", "Bo"};
    r.invitations = 2;
    r.heardBack = 1;
    EXPECT_EQ(r.copyText(), QStringLiteral("What I closed this week:\n"
                                           "• 5 replies, to Ann, Bo, Cy and 2 others\n"
                                           "• 1 promise kept, to Ann and Bo\n"
                                           "• 2 invitations answered\n"
                                           "• Heard back on 1 thing I was waiting on"));
    r.replies = 1;
    r.repliedTo = {"Ann"};
    // The list in keptFor still holds Ann and Bo from above, but a count of zero drops the whole
    // promise line. The count decides whether a line appears, not the names.
    r.promisesKept = 0;
    r.invitations = 1;
    r.heardBack = 3;
    EXPECT_EQ(r.copyText(), QStringLiteral("What I closed this week:\n"
                                           "• 1 reply, to Ann\n"
                                           "• 1 invitation answered\n"
                                           "• Heard back on 3 things I was waiting on"));
}

// The review the model offers: on the week's last work day once the work day
// is over, when one of the five counts is above zero.
TEST(WeekReview, OfferedAtTheEndOfTheLastWorkDay) {
    struct Case {
        int offset, h;
        // Three states: no value leaves it to the clock, true means the day was ended by hand, and
        // false means it was reopened.
        std::optional<bool> ended;
        bool caughtOnly; // else a reply
        bool review;
    };
    // The Thursday row fails on the day and the Friday 16:00 row on the hour. The override beats
    // the clock both ways: true brings the review forward at 16:00, false holds it back at 17:00.
    const Case cases[] = {
        {-1, 17, std::nullopt, false, false}, // Thursday
        {0, 16, std::nullopt, false, false},  // before the wind-down
        {0, 16, true, false, true},           // the day ended early
        {0, 17, false, false, false},         // the day reopened
        {0, 17, std::nullopt, false, true},
        {0, 17, std::nullopt, true, true},    // only what the system closed
    };
    for (const char* zone : kZones)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << zone << " " << c.offset << " " << c.h);
            // A new world for each row, so that an override or a log entry from one row cannot
            // reach the next.
            test::DayWorld w(zone);
            w.start(on(c.offset, c.h));
            if (c.caughtOnly)
                listState(*w.model).setActivity({entry(Activity::Kind::closedOnItsOwn, on(-1, 9)),
                                                 entry(Activity::Kind::closedOnItsOwn, on(-2, 9))});
            else
                listState(*w.model).setInteractions({reply("ann", on(-2, 9))});
            // This asks whether there is an override, not whether it is true, so the row with
            // false sets one too. The day number is stored beside it to tie the override to the
            // day under test.
            if (c.ended) {
                dayState(*w.model).setShutdownOverride(c.ended);
                dayState(*w.model).setShutdownOverrideDay(Calendar::current().dayNumber(on(c.offset, 12)));
            }
            test::setNow(*w.model, on(c.offset, c.h));
            const std::optional<day::WeekReview> review = day::weekReview(*w.model);
            // Asserted, so a missing review ends the test before it is read below.
            ASSERT_EQ(review.has_value(), c.review);
            // What the system closed is enough for a review to be offered, but it has its own line
            // on the card. The text to copy therefore stays at the heading.
            if (review && c.caughtOnly) {
                EXPECT_EQ(review->caughtLine(), QStringLiteral("2 caught for you this week"));
                EXPECT_EQ(review->copyText(), QStringLiteral("What I closed this week:"));
            }
        }
    // Nothing counted: no review, whoever waits and whatever days were clear.
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    // A reply waiting since Tuesday and a clear Thursday would both have something to show, yet
    // neither is one of the counts. The time is right for a review, so its absence comes from the
    // counts alone.
    coreState(*w.model).setLoops({test::rankedReply(QStringLiteral("g:1"), 0.5, on(-3, 9))});
    dayState(*w.model).setBrenvixDays({Calendar::current().dayNumber(on(-1, 12))});
    EXPECT_FALSE(day::weekReview(*w.model));
}

TEST(WeekReview, BroughtBackDatesKeepTheLaterOfOneId) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    Loop first = test::loop(QStringLiteral("g:1"));
    first.broughtBackAt = on(-1, 9);
    Loop again = first;
    // The later date comes first in the list. A plain overwrite by the second card of the same id
    // would leave Wednesday, so the expected Thursday shows that the dates are compared.
    again.broughtBackAt = on(-2, 9);
    Loop never = test::loop(QStringLiteral("g:2"));
    coreState(*w.model).setLoops({first, again, never});
    const QHash<QString, Timestamp> dates = day::broughtBackDates(*w.model);
    // The card that was not brought back has no entry at all, rather than one with an empty time,
    // so two ids give a table of size 1.
    EXPECT_EQ(dates.size(), 1);
    EXPECT_EQ(dates.value(QStringLiteral("g:1")), on(-1, 9));
}

} // namespace
} // namespace week_review_test
} // namespace brx
