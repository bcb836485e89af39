// The first week's tips: which day of the week today is, each day's tip and
// its condition, the people of the week and the line of what was caught.

#include "day/FirstWeekTips.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::first_week_tips_test {
namespace {

using test::q;

// Given explicitly wherever a test builds an instant. The default `now` of TipsWorld, for one, is
// evaluated before the constructor runs, so before the `zone` member has put Berlin in force.
const QTimeZone kBerlin("Europe/Berlin");

// A model on 10 June 2025 at noon in Berlin whose first day was `daysAgo`
// days before, demo mode off.
struct TipsWorld {
    // The order of these members matters. The zone must be in force before the model is built and
    // must be restored only after it is gone, and `model` refers into `acting`, so it has to come
    // last.
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ActingModel acting;
    AppModel& model = *acting.model;

    // `daysAgo` is one less than the day of the week: the default 1 means day 2. An empty value
    // leaves the first day unset, and -1 puts it in the future.
    explicit TipsWorld(std::optional<int> daysAgo = 1, Timestamp now = test::inZone(kBerlin, 2025, 6, 10, 12))
        : acting(now) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.demoMode = false;
            if (daysAgo)
                p.firstDay = Calendar::current().dayNumber(now) - *daysAgo;
        });
    }
    void prefs(const std::function<void(Preferences&)>& f) { coreState(model).mutatePrefs(f); }
    // Replaces the whole activity list instead of adding to it, so a second call in a test forgets
    // the entries of the first. Ages are in seconds before the model's clock.
    void activity(std::initializer_list<std::pair<Activity::Kind, double>> entries) {
        std::vector<Activity> list;
        int n = 0;
        for (const auto& [kind, secondsAgo] : entries) {
            Activity a;
            a.id = QString::number(++n);
            a.kind = kind;
            // Measured from the model's exact clock and not from real time, so an age of exactly
            // seven days stays exact however long the test takes.
            a.at = coreState(model).exactNow - secondsAgo;
            list.push_back(a);
        }
        listState(model).setActivity(list);
    }
    std::optional<QString> tipText() {
        const std::optional<day::Tip> tip = day::firstWeekTip(model);
        return tip ? std::optional<QString>(tip->text) : std::nullopt;
    }
};

// Takes source before kind, while test::loop takes them the other way round. Without an address a
// person is known by name only, which is how the star `name:bo` can match Bo.
Loop from(const char* id, const char* name, std::optional<const char*> email = std::nullopt,
          LoopSource source = LoopSource::gmail, LoopKind kind = LoopKind::reply) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q(name);
    if (email)
        l.counterpartEmail = q(*email);
    return l;
}

Meeting meetingWith(const char* id, std::vector<std::pair<const char*, const char*>> attendees) {
    Meeting m = test::halfHourMeeting(q(id), test::inZone(kBerlin, 2025, 6, 11, 10));
    // Drops whatever attendees the fixture brings, because each attendee feeds the tally of people
    // and an extra one would change the expected order.
    m.attendees.clear();
    for (const auto& [name, email] : attendees) {
        Meeting::Attendee a;
        a.name = q(name);
        a.email = q(email);
        m.attendees.push_back(a);
    }
    return m;
}

TEST(FirstWeekDay, OneToSevenFromTheFirstDay) {
    // The day is `daysAgo + 1` and exists only from 1 to 7. An offset of 6 is day 7, while 7 is
    // past the week and -1 lies before it; both give no day, as does an unset first day.
    struct Case {
        std::optional<int> daysAgo;
        std::optional<int> day;
    } cases[] = {{std::nullopt, std::nullopt}, {0, 1}, {1, 2}, {6, 7}, {7, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases) {
        TipsWorld w(c.daysAgo);
        // 99 only stands for the unset case in the failure message; it is not a value under test.
        EXPECT_EQ(day::firstWeekDay(w.model), c.day) << (c.daysAgo ? *c.daysAgo : 99);
    }
    // Days change at local midnight: 23:59 and 00:00 are a day apart.
    TipsWorld late(1, test::inZone(kBerlin, 2025, 6, 10, 23, 59));
    EXPECT_EQ(day::firstWeekDay(late.model), 2);
    // Only the clock moves; the first day stays 9 June. One minute later the difference of day
    // numbers goes from 1 to 2, so day 2 becomes day 3.
    test::setNow(late.model, test::inZone(kBerlin, 2025, 6, 11, 0, 0));
    EXPECT_EQ(day::firstWeekDay(late.model), 3);
}

// Each day's tip with its condition holding, and none once it stops; never
// on the first day, from the eighth on, unset, or in demo mode.
TEST(FirstWeekTip, EachDaysTipWhileItsConditionHolds) {
    {
        TipsWorld w(0);
        EXPECT_EQ(w.tipText(), std::nullopt);
        TipsWorld eighth(7);
        EXPECT_EQ(eighth.tipText(), std::nullopt);
        TipsWorld unset(std::nullopt);
        EXPECT_EQ(unset.tipText(), std::nullopt);
        // The same offset of 2 gives a tip in the next block, so here it is demo mode alone that
        // holds the tip back.
        TipsWorld demo(2);
        demo.prefs([](Preferences& p) { p.demoMode = true; });
        EXPECT_EQ(demo.tipText(), std::nullopt);
    }
    {
        TipsWorld w(2);
        const std::optional<day::Tip> tip = day::firstWeekTip(w.model);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text, q("Add your own in a line from any app: Ctrl+Alt+N, then “dentist Thursday at 3”."));
        EXPECT_EQ(tip->symbol, q("plus.circle"));
        // The helper makes a Gmail card by default, so the source is changed afterwards. It is the
        // source that tells the tip the user has already added something of their own.
        Loop added = from("added:1", "");
        added.source = LoopSource::added;
        added.status = Loop::Status::done; // closed since: still counts
        coreState(w.model).setLoops({added});
        EXPECT_EQ(w.tipText(), std::nullopt);
    }
    {
        TipsWorld w(3);
        EXPECT_EQ(w.tipText(),
                  q("Waiting on someone? After a quiet day or two, their card under Waiting on has a nudge written."));
        // 90 days in seconds. Unlike the count of the week on day 7, this condition has no time
        // limit: one nudge ever sent is enough to end the tip.
        w.activity({{Activity::Kind::nudged, 90 * 86400.0}}); // however old
        EXPECT_EQ(w.tipText(), std::nullopt);
    }
    {
        TipsWorld w(5);
        EXPECT_EQ(day::firstWeekTip(w.model)->symbol, q("sunrise"));
        // Day number 0 is long past, so this choice could not be offered any more. The tip still
        // goes, because it asks only whether a first thing was ever stored.
        dayState(w.model).setFirstThing(FirstThing{0, q("gmail:1"), std::nullopt, false});
        EXPECT_EQ(w.tipText(), std::nullopt);
    }
    {
        TipsWorld w(6);
        EXPECT_EQ(w.tipText(), std::nullopt); // nothing caught
        // 604800 is 7 × 86400, right on the edge and already out. The second entry is only a
        // minute old, but a card the user marked done is not something that was caught.
        w.activity({{Activity::Kind::replied, 604800.0}, {Activity::Kind::markedDone, 60}});
        EXPECT_EQ(w.tipText(), std::nullopt); // exactly 7 days old does not count
        // One second younger than the edge, so the reply counts. It is the only entry now, which
        // is why the text below speaks of 1 thing.
        w.activity({{Activity::Kind::replied, 604799.0}});
        const std::optional<day::Tip> tip = day::firstWeekTip(w.model);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text, q("This week, Brenvix caught 1 thing for you: 1 reply sent."));
        EXPECT_EQ(tip->symbol, q("sparkles"));
    }
}

// Day 5: Slack's away setting while Slack is connected; else the morning
// summary by e-mail with a Google account, its place by the look.
TEST(FirstWeekTip, DayFiveByTheConnectionsAndSettings) {
    const char* slackTip = "Days that start on your phone: turn on Slack when you're away, in Settings → Accounts.";
    const char* mailTip = "Days that start on your phone: get a morning summary by email, in ";
    struct Case {
        const char* name;
        bool slack, google, away;
        // Unset and `off` are different values but both leave room for the tip. A summary already
        // chosen, by email or by Slack, removes it.
        std::optional<MorningSummaryChannel> summary;
        // The tip names the General page only for the simple window without the classic look. With
        // both set the classic look wins and the text points to Accounts.
        bool simple, classic;
        // Slack decides alone once it is connected. In the first row its tip appears although an
        // email summary is chosen, and in the second there is no tip at all: the email one does
        // not step in, even with Google connected.
        std::optional<QString> tip;
    } cases[] = {
        {"slack, away off", true, true, false, MorningSummaryChannel::email, false, false, q(slackTip)},
        {"slack, away on", true, true, true, std::nullopt, false, false, std::nullopt},
        {"no slack, no google", false, false, false, std::nullopt, false, false, std::nullopt},
        {"google, unset", false, true, false, std::nullopt, false, false,
         q(mailTip) + q("Settings → Accounts → Your phone.")},
        {"google, off, simple window", false, true, false, MorningSummaryChannel::off, true, false,
         q(mailTip) + q("Settings → General → Your day.")},
        {"google, simple but classic", false, true, false, std::nullopt, true, true,
         q(mailTip) + q("Settings → Accounts → Your phone.")},
        {"google, slack summary", false, true, false, MorningSummaryChannel::slack, false, false, std::nullopt},
        {"google, email summary", false, true, false, MorningSummaryChannel::email, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipsWorld w(4);
        // Slack counts as connected through its stored user token, so a row without Slack needs no
        // step of its own.
        if (c.slack) sourcesState(w.model).setSecrets({{QString(Keychain::slackUserToken), q("xoxp-1")}});
        // The model starts with a Google account, so only the rows without one have to change
        // anything.
        if (!c.google) sourcesState(w.model).setGoogleAccounts({});
        w.prefs([&](Preferences& p) {
            p.slackWhenAway = c.away;
            p.morningSummaryChoice = c.summary;
            p.simpleWindow = c.simple;
            p.classicLook = c.classic;
        });
        EXPECT_EQ(w.tipText(), c.tip);
    }
}

// Day 2: the people of the week and the stars.
TEST(FirstWeekTip, DayTwoByThePeopleAndTheStars) {
    const char* who = "Who comes first? Their messages lead.";
    const char* someone = "Someone always comes first? Star them on their card, and their messages lead.";
    // Ann's address is written in mixed case here and in lower case among the stars below, so the
    // match has to ignore case. Bo has no address and is matched by name.
    const std::vector<Loop> two = {from("g:1", "Ann", "Ann@Acme.com"), from("g:2", "Bo")};
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        // A star is either an address or `name:` followed by the name in lower case. The `who` tip
        // stays only while each star is among the people shown: Cy is not, so that row loses the
        // tip although Ann's star matches.
        TextList starred;
        std::optional<const char*> tip;
        // With a single person the tip falls back to its general wording and lists nobody, so 0 is
        // expected and not 1. Rows without a tip never reach this check.
        std::size_t people;
    } cases[] = {
        {"one person, nobody starred", {from("g:1", "Ann")}, {}, someone, 0},
        {"one person, someone starred", {from("g:1", "Ann")}, {q("x@y.com")}, std::nullopt, 0},
        {"two people, nobody starred", two, {}, who, 2},
        {"a star not among them", two, {q("ann@acme.com"), q("cy@acme.com")}, std::nullopt, 0},
        {"every star among them", two, {q("ann@acme.com"), q("name:bo")}, who, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipsWorld w(1);
        coreState(w.model).setLoops(c.cards);
        w.prefs([&](Preferences& p) { p.priorityPeople = c.starred; });
        const std::optional<day::Tip> tip = day::firstWeekTip(w.model);
        // Must stop the test on a mismatch: below it both `tip` and `c.tip` are dereferenced, and
        // only this check guarantees that the two are present together.
        ASSERT_EQ(tip.has_value(), c.tip.has_value());
        if (!tip)
            continue;
        EXPECT_EQ(tip->text, q(*c.tip));
        EXPECT_EQ(tip->symbol, q("star"));
        EXPECT_EQ(tip->people.size(), c.people);
    }
}

// Cards are tallied before meetings, one entry per address; ties keep the
// order of first insertion; the user's own addresses, nameless attendees,
// agents, recaps, samples and blank names are left out.
TEST(FirstWeekPeople, MostSeenFirstCardsBeforeMeetings) {
    TipsWorld w;
    Loop demo = from("g:demo", "Sam");
    demo.isDemo = true;
    // Dee comes before Ann on purpose. If only the order of insertion counted, Dee would lead; Ann
    // passes her only through the second sighting, in the meeting.
    coreState(w.model).setLoops({
        from("g:1", "Dee"),
        from("g:2", "Ann", "ANN@acme.com"),
        from("g:3", "Eve"),
        from("g:4", "Fay"),
        demo,
        from("agent", "Claude", std::nullopt, LoopSource::claudeCode, LoopKind::question),
        from("recap:1", "Team", std::nullopt, LoopSource::calendar, LoopKind::recap),
        from("g:blank", " \n"),
    });
    // The user and the nameless attendee come twice: left out, they do not
    // push the cards' people aside.
    dayState(w.model).setWeekMeetings({meetingWith("m1", {{"Me", "Me@Acme.com"},
                                                          {"Ann Smith", "ann@acme.com"},
                                                          {"", "x@acme.com"},
                                                          {"Gus", "gus@acme.com"}}),
                                       meetingWith("m2", {{"Me", "me@acme.com"}, {"", "x@acme.com"}})});
    const std::vector<Person> people = day::firstWeekPeople(w.model);
    // Five people qualify: Ann with two sightings, then Dee, Eve, Fay and Gus with one each. The
    // list stops at three, so Fay and Gus fall away. The check also guards the indexing below.
    ASSERT_EQ(people.size(), 3u);
    // The name is the card's "Ann", not the meeting's "Ann Smith": the first sighting sets it and
    // later ones only add to the tally.
    EXPECT_EQ(people[0].name, q("Ann")); // two: the card and the meeting, under one address
    EXPECT_EQ(people[0].email, q("ann@acme.com"));
    EXPECT_EQ(people[1].name, q("Dee")); // the ties in order of first insertion
    EXPECT_EQ(people[2].name, q("Eve"));
}

TEST(WeekCaughtLine, CountsRepliesClosedAndNudges) {
    using K = Activity::Kind;
    struct Case {
        // Numbers of replies, of cards closed on their own and of nudges to put in the activity
        // list. The total in the line is their sum, a kind with none is left out, and one takes
        // the singular wording.
        int r, c, n;
        const char* line;
    } cases[] = {
        {3, 1, 0, "This week, Brenvix caught 4 things for you: 3 replies sent, 1 closed on its own."},
        {1, 0, 0, "This week, Brenvix caught 1 thing for you: 1 reply sent."},
        {0, 2, 5, "This week, Brenvix caught 7 things for you: 2 closed on their own, 5 nudges."},
        {0, 0, 1, "This week, Brenvix caught 1 thing for you: 1 nudge."},
    };
    for (const Case& c : cases) {
        TipsWorld w;
        std::vector<Activity> list;
        const auto add = [&](K kind, int count) {
            for (int i = 0; i < count; ++i) {
                Activity a;
                // The size before the entry is added serves as its id, so ids stay unique across
                // the several calls that fill the same list.
                a.id = QString::number(list.size());
                a.kind = kind;
                // An hour ago keeps each entry well inside the seven days, so here only the kind
                // decides what counts.
                a.at = coreState(w.model).exactNow - 3600;
                list.push_back(a);
            }
        };
        add(K::replied, c.r);
        add(K::closedOnItsOwn, c.c);
        add(K::nudged, c.n);
        // Two entries that must not count. In the first row the list holds 3 + 1 + 0 + 2 = 6
        // entries, yet the line has to say 4.
        add(K::snoozed, 2);
        listState(w.model).setActivity(list);
        // The world here is on day 2, not on day 7 when the tip shows this line, so the line
        // itself does not depend on the day of the first week.
        EXPECT_EQ(day::weekCaughtLine(w.model), q(c.line));
    }
}

} // namespace
} // namespace brx::first_week_tips_test
