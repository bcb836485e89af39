/*
 * Checks how open loops become the people book: who is in it, what is counted for each person, how
 * the rows are ordered and gathered into companies, and which words stand under them. Tests on the
 * fixture put loops into a model and go through the people:: functions, which read them from
 * there. The PeopleBookRows tests need no model: they pass hand-made entries or loops to the
 * peopleBook:: functions, with the time as an argument where it matters. Both kinds measure from
 * the same kNow, so expected days and hours can be worked out by hand.
 */
#include "people/PeopleBook.h"
#include "people/PeopleBeside.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::peopleBookTest {
namespace {

using test::q;

// Tuesday 2026-05-12 15:00 in New York.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);
// Timestamps are moved by plain seconds, so these serve as offsets from kNow.
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// Without an address the person is known by name alone, and the key becomes "name:" with the name
// in small letters, as in "name:eve".
Person person(const char* name, const char* email = nullptr) {
    return Person{q(name), email ? std::optional(q(email)) : std::nullopt, std::nullopt};
}

// Counts come in the order owed, late, waited for, set aside. The meeting is given in hours from
// kNow, and a negative number puts it in the past. The first loops stay unset, so a test that
// checks a line naming a loop has to fill in firstOwed, firstWaiting or firstLater itself.
PeopleBook::Entry entry(const Person& who, qint64 youOwe, qint64 late = 0, qint64 theyOwe = 0, qint64 later = 0,
                        std::optional<double> meetingInHours = std::nullopt) {
    PeopleBook::Entry e;
    e.person = who;
    e.youOwe = youOwe;
    e.late = late;
    e.theyOwe = theyOwe;
    e.later = later;
    if (meetingInHours)
        e.nextMeeting = kNow + *meetingInHours * kHour;
    return e;
}

// A person's row has the person's key as its id, a company's row "org:" and the domain, so one
// list of strings checks both order and gathering.
std::vector<QString> rowIds(const std::vector<PeopleBook::Row>& rows) {
    std::vector<QString> out;
    for (const PeopleBook::Row& row : rows)
        out.push_back(row.id());
    return out;
}

// A null email leaves the address unset rather than empty. The title repeats the id, and the loop
// arrived one hour before kNow unless a test moves it.
Loop withCounterpart(const char* id, Loop::Kind kind, const char* counterpart, const char* email,
                     Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q(counterpart);
    l.counterpartEmail = email ? std::optional(q(email)) : std::nullopt;
    l.title = q(id);
    l.receivedAt = kNow - kHour;
    return l;
}

class PeopleBookTest : public ::testing::Test {
  protected:
    PeopleBookTest() { test::setNow(model, kNow); }
    // Members are built in this order and destroyed in reverse, so the locale and time zone are
    // already set when the model is made and still hold while it is torn down.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Who is in the book: everyone with an open, set-aside or pending loop,
// coding agents and recaps left out; an address written as a name gives
// way to the person with that address; the first name met wins.
TEST_F(PeopleBookTest, PeopleWithSomethingOpen) {
    // Snoozed until tomorrow, so Cy can enter the book only as someone set aside.
    Loop later = withCounterpart("gmail:later", Loop::Kind::reply, "Cy", "cy@example.org");
    later.snoozedUntil = kNow + kDay;
    coreState(model).setLoops({
        withCounterpart("slack:1", Loop::Kind::reply, "ANN@example.com", nullptr, Loop::Source::slack),
        withCounterpart("gmail:1", Loop::Kind::reply, "Ann Lee", "ann@example.com"),
        withCounterpart("gmail:2", Loop::Kind::reply, "Annie", "Ann@Example.com"),
        withCounterpart("codex:1", Loop::Kind::reply, "Dee", nullptr, Loop::Source::codex),
        withCounterpart("cursor:1", Loop::Kind::reply, "Dee", nullptr, Loop::Source::cursor),
        withCounterpart("gmail:recap", Loop::Kind::recap, "Dee", nullptr),
        withCounterpart("gmail:q", Loop::Kind::question, "Bo", "bo@example.org"),
        later,
        withCounterpart("reminder:1", Loop::Kind::reminder, "Eve", nullptr),
    });
    std::vector<QString> keys;
    for (const Person& p : people::peopleWithSomethingOpen(model))
        keys.push_back(p.key());
    EXPECT_EQ(keys, (std::vector<QString>{"ann@example.com", "bo@example.org", "cy@example.org", "name:eve"}));
    EXPECT_EQ(people::peopleWithSomethingOpen(model).front().name, "Ann Lee");

    // Bo's question counts him in, but nothing is counted: no row.
    EXPECT_EQ(rowIds(people::peopleRows(model)), (std::vector<QString>{"ann@example.com", "cy@example.org", "name:eve"}));
}

// One person's counts: a review is never late, though it may be due today;
// the first brought-up or set-aside loop is the earliest of both lists; the
// logo comes from the first loop that has one, owed loops first.
TEST_F(PeopleBookTest, AnEntryCountsEachWay) {
    Loop late = withCounterpart("gmail:late", Loop::Kind::reply, "Ann", "ann@example.com");
    // Asked for two days ago: this is the one loop that counts as late.
    late.askedBy = kNow - 2 * kDay;
    late.rank = 0.2;
    Loop review = withCounterpart("github:review", Loop::Kind::review, "Ann", "ann@example.com", Loop::Source::github);
    review.rank = 0.9;
    PromiseRef today;
    // Due at 16:00 on the same day, which makes this the single loop due today.
    today.dueDate = kNow + kHour;
    review.promise = today;
    Loop lateReview = withCounterpart("github:old", Loop::Kind::review, "Ann", "ann@example.com", Loop::Source::github);
    PromiseRef past;
    // Three days overdue, yet it adds only to what is owed, making three with the late reply and
    // the other review; late stays at 1.
    past.dueDate = kNow - 3 * kDay;
    lateReview.promise = past;
    Loop wait = withCounterpart("fu:1", Loop::Kind::followUp, "Ann", "ann@example.com");
    Loop reminder = withCounterpart("reminder:1", Loop::Kind::reminder, "Ann", "ann@example.com");
    // The reminder arrived three days ago and the snoozed Slack loop five days ago. Both count as
    // later, and the older one must come first although it stands last in the list.
    reminder.receivedAt = kNow - 3 * kDay;
    Loop aside = withCounterpart("slack:aside", Loop::Kind::reply, "Ann", "ann@example.com", Loop::Source::slack);
    aside.snoozedUntil = kNow + kDay;
    aside.receivedAt = kNow - 5 * kDay;
    coreState(model).setLoops({late, review, lateReview, wait, reminder, aside});

    const PeopleBook::Entry e = people::bookEntry(model, Person{"Ann", QStringLiteral("ann@example.com"), std::nullopt});
    EXPECT_EQ(e.youOwe, 3);
    EXPECT_EQ(e.late, 1);
    EXPECT_EQ(e.dueToday, 1);
    EXPECT_EQ(e.theyOwe, 1);
    EXPECT_EQ(e.later, 2);
    EXPECT_EQ(e.firstOwed->id, "github:review"); // due today, highest ranked
    EXPECT_EQ(e.firstWaiting->id, "fu:1");
    EXPECT_EQ(e.firstLater->id, "slack:aside");
    EXPECT_EQ(e.logo, "LogoGitHub");
    EXPECT_TRUE(e.logoInk);
}

// Rows: a company of two or more stands once at its most urgent person's
// place; a single person at a company, the user's own domain and consumer
// mail stay person rows.
TEST(PeopleBookRows, CompaniesGatherTwoOrMore) {
    // Given out of order on purpose. Amy is late, so example.com leads even though Zed, whom the
    // user only waits on, comes first here. Al, Bea, Kim and Lou each owe one and fall back to
    // their names. Max has only something set aside and comes last, and Nobody has no counts and
    // so gets no row.
    const std::vector<PeopleBook::Entry> entries = {
        entry(person("Zed", "zed@example.com"), 0, 0, 1),
        entry(person("Al", "al@gmail.com"), 1),
        entry(person("Amy", "amy@example.com"), 2, 1),
        entry(person("Bea", "bea@gmail.com"), 1),
        entry(person("Kim", "kim@own.io"), 1),
        entry(person("Lou", "lou@OWN.io"), 1),
        entry(person("Max", "max@solo.com"), 0, 0, 0, 1),
        entry(person("Nobody", "no@none.com"), 0),
    };
    // The user's domain is written "Own.io" while the addresses have own.io and OWN.io, so the
    // comparison must ignore case; otherwise Kim and Lou would gather into a company.
    const std::vector<PeopleBook::Row> rows = peopleBook::rows(entries, kNow, {"Own.io"});
    EXPECT_EQ(rowIds(rows), (std::vector<QString>{"org:example.com", "al@gmail.com", "bea@gmail.com", "kim@own.io",
                                                  "lou@own.io", "max@solo.com"}));
    const auto& company = std::get<PeopleBook::Company>(rows.front().value);
    // The company's name is made from its domain: example.com gives "Example".
    EXPECT_EQ(company.company.name, "Example");
    // Stops the test here if the count differs, since the next lines index both people.
    ASSERT_EQ(company.people.size(), 2u);
    EXPECT_EQ(company.people[0].person.name, "Amy");
    EXPECT_EQ(company.people[1].person.name, "Zed");
}

// Book order, one rule at a time.
TEST(PeopleBookRows, ComesBefore) {
    struct Case {
        const char* why;
        PeopleBook::Entry a, b;
    };
    // In each case a must come before b. The first nine name the winner B and the loser A, so
    // falling through to the name would give the wrong order. Several also let a weaker rule pull
    // the other way: in "then more owed", B owes 3 against 2, while A has 7 in all against 3.
    const Case cases[] = {
        {"late beats five owed", entry(person("B"), 1, 1), entry(person("A"), 5)},
        {"owing beats a meeting soon", entry(person("B"), 1), entry(person("A"), 0, 0, 3, 0, 1)},
        {"meeting in 47 h beats 49 h", entry(person("B"), 0, 0, 1, 0, 47), entry(person("A"), 0, 0, 1, 0, 49)},
        {"a past meeting is soon", entry(person("B"), 0, 0, 0, 1, -2), entry(person("A"), 0, 0, 9, 0, 49)},
        {"both late: the sooner meeting", entry(person("B"), 1, 1, 0, 0, 5), entry(person("A"), 3, 3, 0, 0, 6)},
        {"both late: a meeting beats none", entry(person("B"), 1, 1, 0, 0, 100), entry(person("A"), 3, 3)},
        {"then more late", entry(person("B"), 3, 2), entry(person("A"), 3, 1)},
        {"then more owed", entry(person("B"), 3), entry(person("A"), 2, 0, 5)},
        {"then more in all", entry(person("B"), 0, 0, 2, 1), entry(person("A"), 0, 0, 2)},
        {"then the name, ignoring case", entry(person("ann"), 1), entry(person("Bob"), 1)},
        {"accents after case", entry(person("Ann"), 1), entry(person("Änn"), 1)},
        {"same names: the key", entry(person("Ann", "a@x.com"), 1), entry(person("ANN", "b@x.com"), 1)},
    };
    for (const Case& c : cases) {
        // Checked in both directions, because a sort needs a strict order: two entries must not
        // each come before the other, and an entry must not come before itself.
        EXPECT_TRUE(peopleBook::comesBefore(c.a, c.b, kNow)) << c.why;
        EXPECT_FALSE(peopleBook::comesBefore(c.b, c.a, kNow)) << c.why;
    }
    const PeopleBook::Entry same = entry(person("Ann"), 1);
    EXPECT_FALSE(peopleBook::comesBefore(same, same, kNow));
}

TEST(PeopleBookRows, SharedMeeting) {
    struct Case {
        std::vector<double> meetings; // hours ahead, one entry each
        std::optional<double> shared;
    };
    // Five of six at the same hour make a shared meeting. Four of eight do not, being only half,
    // whether the rest are scattered or form a second group of four. Three of three are too few.
    const Case cases[] = {
        {{3, 3, 3, 3, 3, 7}, 3},
        {{3, 3, 3, 3, 4, 5, 6, 7}, std::nullopt},
        {{3, 3, 3}, std::nullopt},
        {{3, 3, 3, 3, 5, 5, 5, 5}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<PeopleBook::Entry> entries;
        for (double h : c.meetings)
            entries.push_back(entry(person("P"), 0, 0, 1, 0, h));
        entries.push_back(entry(person("Q"), 1)); // no meeting: not counted
        // Meets at hour 3 so that counting it by mistake would show: the second case would then
        // have five of nine at that hour, more than half.
        entries.push_back(entry(person("R"), 0, 0, 0, 0, 3)); // nothing open: not counted
        const std::optional<Timestamp> shared = peopleBook::sharedMeeting(entries);
        EXPECT_EQ(shared, c.shared ? std::optional(kNow + *c.shared * kHour) : std::nullopt) << c.meetings.size();
    }
}

// The lines under the rows and the words they are made of.
TEST(PeopleBookRows, Lines) {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    const Calendar calendar = Calendar::current();

    // Three owed give the named loop and "+2 more". The meeting 24 hours ahead falls on the next
    // day, hence "tomorrow".
    PeopleBook::Entry owing = entry(person("Ann Lee"), 3, 0, 1, 0, 24);
    owing.firstOwed = withCounterpart("gmail:1", Loop::Kind::reply, "Ann Lee", nullptr);
    // The "Re: " must not show in the line.
    owing.firstOwed->title = QStringLiteral("Re: Budget");
    EXPECT_EQ(peopleBook::line(owing, kNow, calendar, std::nullopt),
              "You owe a reply: Budget (+2 more) · waiting on 1 · meeting tomorrow");
    // Passing the shared meeting's time drops the meeting from a line whose own meeting is at that
    // same moment.
    EXPECT_EQ(peopleBook::line(owing, kNow, calendar, kNow + 24 * kHour), "You owe a reply: Budget (+2 more) · waiting on 1");

    PeopleBook::Entry waiting = entry(person("Ann Lee"), 0, 0, 1);
    waiting.firstWaiting = withCounterpart("fu:1", Loop::Kind::followUp, "Ann Lee", nullptr);
    waiting.firstWaiting->title = QStringLiteral("The contract");
    // Days are counted by the calendar in New York, not in blocks of 24 hours. From 15:00, 16
    // hours back is 23:00 the evening before, so "yesterday"; 5 hours back is 10:00 the same day.
    const std::pair<double, const char*> since[] = {
        {2 * kDay, "Waiting on Ann for 2 days: The contract"},
        {16 * kHour, "Waiting on Ann since yesterday: The contract"},
        {5 * kHour, "Waiting on Ann since today: The contract"},
    };
    for (const auto& [ago, text] : since) {
        waiting.firstWaiting->receivedAt = kNow - ago;
        EXPECT_EQ(peopleBook::line(waiting, kNow, calendar, std::nullopt), q(text));
    }
    // A no-break space parts the name as a space does.
    waiting.person = person("Ann\u00a0Lee");
    // The arrival time is still the one from the loop's last pass, five hours ago, so only the
    // name has changed.
    EXPECT_EQ(peopleBook::line(waiting, kNow, calendar, std::nullopt), "Waiting on Ann since today: The contract");

    PeopleBook::Entry aside = entry(person("Ann Lee"), 0, 0, 0, 1);
    aside.firstLater = withCounterpart("gmail:2", Loop::Kind::reply, "Ann Lee", nullptr);
    // With an empty title the gist is shown in its place.
    aside.firstLater->title.clear();
    aside.firstLater->gist = QStringLiteral("About the offsite");
    EXPECT_EQ(peopleBook::line(aside, kNow, calendar, std::nullopt), "Set aside for later: About the offsite");

    // From Tuesday 15:00, three hours ahead is the same day and gives a clock time, with a narrow
    // no-break space before PM. 72 hours ahead is Friday, a weekday name. A full week ahead would
    // be Tuesday again, so it gets a date, as does a day in the past.
    const std::pair<double, const char*> days[] = {
        {3 * kHour, "at 6:00\u202fPM"}, {24 * kHour, "tomorrow"}, {72 * kHour, "Fri"},
        {7 * kDay, "May 19"},           {-kDay, "May 11"},
    };
    for (const auto& [ahead, text] : days)
        EXPECT_EQ(peopleBook::dayWords(kNow + ahead, kNow, calendar), q(text)) << ahead;

    // Counts are added up over the people: 2 + 1 set aside.
    EXPECT_EQ(peopleBook::companyLine({entry(person("A"), 0, 0, 0, 2), entry(person("B"), 0, 0, 0, 1)}, kNow, calendar),
              "3 for later");
    // One thing owed replaces the "for later" words, though three are still set aside. The meeting
    // belongs to the second person, so the line has to look through everyone for it.
    EXPECT_EQ(peopleBook::companyLine({entry(person("A"), 1, 0, 0, 2), entry(person("B"), 0, 0, 0, 1, 3)}, kNow,
                                      calendar),
              "You owe 1 · next meeting at 6:00\u202fPM");
}

// The heading depends on more than the kind of loop: for reviews the source, and then the start of
// the id, can change the words. The Linear case has an id starting with "github-changes:" to prove
// that the source decides before the id does.
TEST(PeopleBookRows, OwedHeading) {
    struct Case {
        Loop::Kind kind;
        Loop::Source source;
        const char* id;
        const char* heading;
    };
    const Case cases[] = {
        {Loop::Kind::promise, Loop::Source::gmail, "promise:1", "You promised"},
        {Loop::Kind::review, Loop::Source::linear, "github-changes:1", "In Linear"},
        {Loop::Kind::review, Loop::Source::calendar, "cal:1", "Invitation"},
        {Loop::Kind::review, Loop::Source::github, "github-changes:1", "Changes requested"},
        {Loop::Kind::review, Loop::Source::github, "github:1", "You owe a review"},
        {Loop::Kind::reply, Loop::Source::slack, "slack:1", "You owe a reply"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peopleBook::owedHeading(test::loop(q(c.id), c.kind, c.source)), q(c.heading)) << c.id;
}

// The entries are kept: a later second changes nothing, closing a loop
// builds them again.
TEST_F(PeopleBookTest, EntriesAreKeptUntilTheLoopsChange) {
    Loop reply = withCounterpart("gmail:1", Loop::Kind::reply, "Ann Lee", "ann@example.com");
    coreState(model).setLoops({reply});
    ASSERT_EQ(rowIds(people::peopleRows(model)), (std::vector<QString>{"ann@example.com"}));
    // Read after the first call to peopleRows, when the entries have already been built, so that a
    // rebuild by the second call would show as a changed number.
    const qint64 generation = coreState(model).keptPeopleEntries.generation();
    coreState(model).exactNow = kNow + 20; // the one-second tick within the minute
    (void)people::peopleRows(model);
    EXPECT_EQ(coreState(model).keptPeopleEntries.generation(), generation);

    // Changes only the local copy; the model learns of it through the setLoops call that follows.
    // A done loop leaves Ann with nothing open, so her row must go.
    reply.status = Loop::Status::done;
    coreState(model).setLoops({reply});
    EXPECT_TRUE(people::peopleRows(model).empty());
}

// Beside the glass view, while People is open, stands the first row's
// person: for a company, its first person.
TEST_F(PeopleBookTest, TheFirstRowStandsBeside) {
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    listState(model).setPeopleOpen(true);
    // There are no loops yet, so there is no first row and nobody to stand beside, even with
    // People open.
    EXPECT_FALSE(people::personBeside(model));
    Loop late = withCounterpart("gmail:bob", Loop::Kind::reply, "Bob", "bob@example.com");
    late.askedBy = kNow - 2 * kDay;
    // Bob and Cy share example.com and form a company. Bob, asked two days ago, is late, which
    // puts the company above Al and Bob above Cy, although his loop is last in the list.
    coreState(model).setLoops({withCounterpart("gmail:al", Loop::Kind::reply, "Al", "al@gmail.com"),
                               withCounterpart("gmail:cy", Loop::Kind::reply, "Cy", "cy@example.com"), late});
    EXPECT_EQ(people::personBeside(model)->name, "Bob");
}

} // namespace
} // namespace brx::peopleBookTest
