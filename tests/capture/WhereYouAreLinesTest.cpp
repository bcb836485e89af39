// The where-you-are panel's texts and its memory: the count lines and the
// one-line summary of a source, the attendees' names, the card's subline,
// an item's notes, the step phrase and the row halves, the capture test, and
// the heads-up memory's back-off and stores.

#include "capture/HeadsUpMemory.h"
#include "capture/WhereYouAreLines.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "model/records/SendReport.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows::where_you_are_lines_test {
namespace {

using Kind = Loop::Kind;
using Source = Loop::Source;

// 2026-06-10 12:00 in UTC.
const Timestamp kNoon = Timestamp::fromUnixSeconds(1781092800);
// Timestamps here are shifted by plain seconds, so this is a day's worth of them. With the zone
// held at UTC, kNoon minus kDay is noon on the calendar day before.
constexpr double kDay = 86400;

// Member order matters. The model's initializer reads world and defaults, and defaults needs the
// directory's path, so each must be declared before whatever uses it. Destruction runs in reverse,
// so the model goes before the defaults it points to and the directory goes after both.
struct Lines : ::testing::Test {
    // Words such as today and overdue, and the day in an urgent key, depend on where midnight
    // falls. Holding the zone at UTC keeps the expected texts the same on any machine.
    test::ScopedTimeZone zone{"UTC"};
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    // The lambda runs on the spot to build the environment. It points the model at this fixture's
    // own defaults, so what the model's memory stores can be read back with the static load
    // functions.
    OwnedModel modelOwned{[this] {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        return env;
    }()};
    AppModel& model = *modelOwned;

    void SetUp() override {
        test::setNow(model, kNoon);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.showWhereYouAre = true;
        });
    }
    void loops(std::vector<Loop> list) { coreState(model).setLoops(std::move(list)); }
    // Items arrive an hour before kNoon unless a test says otherwise. The visit cases rely on
    // that: a visit 60 seconds ago is later than the item, one 7200 seconds ago is earlier.
    static Loop item(const char* id, Kind kind, const char* who = "Ana Kim", Source source = Source::gmail) {
        Loop l = test::loop(QString::fromLatin1(id), kind, source);
        l.counterpart = QString::fromUtf8(who);
        l.title = QStringLiteral("Title of ") + QString::fromLatin1(id);
        l.receivedAt = kNoon - 3600;
        return l;
    }
    HeadsUpMemory& memory() { return HeadsUpMemory::of(model); }
};

// The split wording needs both numbers. With only replies the line is a bare "1 waiting", and
// "need you" or "needs you" appears once there is also something the user waits on.
TEST_F(Lines, CountLinesPutWhatNeedsTheUserBeforeWhatTheyWaitOn) {
    struct Case {
        int needs, waits;
        const char* line;
    };
    for (const Case& c : {Case{1, 0, "1 waiting"}, Case{3, 2, "3 need you \u00B7 2 you're waiting on"},
                          Case{0, 1, "1 you're waiting on"}, Case{1, 1, "1 needs you \u00B7 1 you're waiting on"},
                          Case{0, 0, "0 waiting"}}) {
        std::vector<Loop> list;
        for (int i = 0; i < c.needs; ++i) {
            // The string behind qPrintable lives only until the end of this statement, which is
            // enough because item copies the id into a QString.
            list.push_back(item(qPrintable(QStringLiteral("r%1").arg(i)), Kind::reply));
        }
        for (int i = 0; i < c.waits; ++i) {
            list.push_back(item(qPrintable(QStringLiteral("f%1").arg(i)), Kind::followUp));
        }
        // Done and sending items never count; nor do another source's.
        Loop done = item("done", Kind::reply);
        done.status = LoopStatus::done;
        Loop sending = item("sending", Kind::reply);
        sending.status = LoopStatus::sending;
        // These extras go into each case's list, so the last case, 0 and 0, reads "0 waiting"
        // because all three are filtered out and not because the list is empty.
        list.push_back(done);
        list.push_back(sending);
        list.push_back(item("elsewhere", Kind::reply, "Bo", Source::slack));
        loops(list);
        EXPECT_EQ(whereYouAreCount(model, Source::gmail), QString::fromUtf8(c.line)) << c.needs << "/" << c.waits;
    }
}

// The table pins which rule wins when several could apply. Off beats an empty list, meetings-only
// silences even an overdue item, and an urgent item not yet told comes before the plain counts.
TEST_F(Lines, TheSummarySaysWhatArrivingWouldDoByTheFirstRuleThatApplies) {
    Loop overdue = item("late", Kind::reply, "Idris Vale");
    overdue.askedBy = kNoon - 2 * kDay;
    // Asked twice but not due until tomorrow, so it can only be urgent through the repeat and
    // reads "Asked again", never "Overdue".
    Loop asked = item("asked", Kind::reply, "Bo Lind");
    asked.timesAsked = 2;
    asked.askedBy = kNoon + kDay;
    Loop plain = item("plain", Kind::reply, "Cy");
    // Keys are built for the same moment and zone the model runs on. A key made for another day
    // would not mark the item as told today.
    const QString overdueKey = HeadsUpMemory::urgentKey(overdue, kNoon, systemZone());
    const QString askedKey = HeadsUpMemory::urgentKey(asked, kNoon, systemZone());

    struct Case {
        const char* name;
        std::vector<Loop> items;
        HeadsUpWhen when = HeadsUpWhen::newOrDue;
        bool off = false;
        TextSet told{};
        IgnoredInARow ignored{};
        // Seconds before kNoon of the last visit; unset means no visit is on record, which differs
        // from a visit long ago.
        std::optional<double> visitAgo{};
        const char* line = "";
    };
    // The numbers sit on the edges of the rules. Five ignored in a row backs the source off, four
    // does not. The plain items came 3600 seconds ago, so a visit 60 seconds ago leaves nothing
    // newer, while one 7200 seconds ago leaves both of the two items newer. A visit a full day ago
    // falls on the previous calendar day, which makes this the first look today.
    const std::vector<Case> cases = {
        {"off, even with nothing", {}, HeadsUpWhen::newOrDue, true, {}, {}, {}, "Off"},
        {"nothing", {}, HeadsUpWhen::newOrDue, false, {}, {}, {}, "Nothing waiting"},
        {"meetings only", {overdue}, HeadsUpWhen::meetingsOnly, false, {}, {}, {}, "1 waiting, stays quiet"},
        {"urgent untold", {plain, overdue}, HeadsUpWhen::newOrDue, false, {}, {}, {}, "Overdue: Idris Vale"},
        {"the next urgent", {overdue, asked}, HeadsUpWhen::newOrDue, false, {overdueKey}, {}, {}, "Asked again: Bo Lind"},
        {"all told, every time", {overdue, asked}, HeadsUpWhen::everyTime, false, {overdueKey, askedKey}, {}, {},
         "2 waiting"},
        {"backed off", {plain}, HeadsUpWhen::newOrDue, false, {}, {{Source::gmail, 5}}, {}, "Quieter here: you kept closing it"},
        {"visited today, nothing newer", {plain}, HeadsUpWhen::newOrDue, false, {}, {{Source::gmail, 4}}, 60,
         "1 waiting, stays quiet"},
        {"visited today, two newer", {plain, item("p2", Kind::reply)}, HeadsUpWhen::newOrDue, false, {}, {}, 7200,
         "2 new since you were there"},
        {"visited yesterday", {plain}, HeadsUpWhen::newOrDue, false, {}, {}, kDay, "1 waiting, first look today"},
    };
    for (const Case& c : cases) {
        loops(c.items);
        // The model is shared by all rows, so both preferences are written each time; otherwise
        // the "Off" of the first row would carry into the next.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.headsUpWhen = c.when;
            p.headsUpOff = c.off;
        });
        LastVisits visits;
        if (c.visitAgo) {
            visits[Source::gmail] = kNoon - *c.visitAgo;
        }
        EXPECT_EQ(whereYouAreLine(model, Source::gmail, {visits, c.told, c.ignored}), QString::fromUtf8(c.line)) << c.name;
    }
}

TEST_F(Lines, AttendeesAreListedByTheLocaleUnderFiveAndByOpenItemsFromFive) {
    Meeting::AttendeeList people;
    for (const char* name : {"Ana Kim", "Ben Ode", "", "Dee Roy", "Eve Sol", "Fay Tan", "Gus Ulm"}) {
        Meeting::Attendee a;
        a.name = QString::fromUtf8(name);
        a.email = (*name ? QString::fromUtf8(name).split(u' ').front().toLower() : QStringLiteral("chloe")) +
                  QStringLiteral("@example.com");
        people.push_back(a);
    }
    const Meeting::AttendeeList four(people.begin(), people.begin() + 4);
    EXPECT_EQ(attendeeNames(model, four, QStringLiteral("en_US")), QStringLiteral("Ana, Ben, Chloe, and Dee"));
    EXPECT_EQ(attendeeNames(model, {people[0]}, QStringLiteral("en_US")), QStringLiteral("Ana"));

    // Seven: the three with most open items, the rest counted.
    Loop forFay = item("fay1", Kind::reply, "Fay Tan");
    forFay.counterpartEmail = QStringLiteral("fay@example.com");
    Loop forFay2 = item("fay2", Kind::review, "Fay Tan");
    forFay2.counterpartEmail = QStringLiteral("fay@example.com");
    Loop forDee = item("dee1", Kind::reply, "Dee Roy");
    forDee.counterpartEmail = QStringLiteral("dee@example.com");
    loops({forFay, forFay2, forDee});
    // Fay has two open items and Dee one, so they move ahead of people listed before them. The
    // other five tie at none, and Ana, first in the list, takes the third place. Seven less the
    // three named leaves 4 others.
    EXPECT_EQ(attendeeNames(model, people, QStringLiteral("en_US")), QStringLiteral("Fay, Dee, Ana and 4 others"));
}

TEST_F(Lines, TheSublineIsTheFirstTwoOfDueDraftsAndWaitedLongest) {
    const auto replyDueToday = [](const char* id, const char* who) {
        Loop l = item(id, Kind::reply, who);
        // Half past twelve on the same day: still ahead of kNoon, so the item is due today and not
        // overdue.
        l.askedBy = kNoon + 1800;
        return l;
    };
    std::vector<Loop> cardItems = {replyDueToday("a", "Ana Kim"), replyDueToday("b", "Bo"), replyDueToday("c", "Cy"),
                                   item("d", Kind::reply, "Dee"), item("e", Kind::question, "Eve")};
    // Drafts go on a, c and e, so two of them are also due today. The parts are counted
    // separately: a and c count in both, giving three due and three drafts.
    for (int i : {0, 2, 4}) {
        cardItems[std::size_t(i)].draft = QStringLiteral("Sure, here it is.");
    }
    EXPECT_EQ(subline(cardItems, kNoon, model),
              QStringLiteral("Ana wants an answer today, and 2 more are due \u00B7 3 have drafts ready"));

    Loop promise = item("p", Kind::promise, "");
    // The promise has a due date but its counterpart is empty, which is why the line falls back to
    // "Someone".
    promise.promise = PromiseRef{};
    promise.promise->dueDate = kNoon - kDay;
    EXPECT_EQ(subline({promise}, kNoon, model), QStringLiteral("Your promise to Someone is overdue"));

    // The oldest reply waited 3 whole days; 36 hours is one.
    Loop old = item("old", Kind::reply, "Ana Kim");
    old.receivedAt = kNoon - 3.5 * kDay;
    EXPECT_EQ(subline({old, item("new", Kind::reply, "Bo")}, kNoon, model),
              QStringLiteral("Ana has waited 3 days, the longest here"));
    // One whole day is too short a wait to mention, so the line disappears altogether.
    old.receivedAt = kNoon - 1.5 * kDay;
    EXPECT_EQ(subline({old, item("new", Kind::reply, "Bo")}, kNoon, model), std::nullopt);
    // Nine days later the wait is over ten days, yet there is still no line: a lone item has no
    // others to be the longest among.
    EXPECT_EQ(subline({old}, kNoon + 9 * kDay, model), std::nullopt);
}

TEST_F(Lines, NotesSayWhatIsWantedPromisedAskedAndDraftedUpToTheLimit) {
    Loop reply = item("r", Kind::reply, "Ana Kim");
    reply.askedByWords = QStringLiteral("Friday");
    reply.timesAsked = 3;
    reply.draft = QStringLiteral("Done.");
    Loop other = item("p2", Kind::promise, "Ana Kim");
    other.title = QStringLiteral("Send the deck to Ana");
    other.promise = PromiseRef{};
    other.promise->meeting = QStringLiteral("the sync");
    // Joins each note's symbol to its text, so one comparison checks the icon, the wording and the
    // order.
    const auto texts = [](const std::vector<WhereYouAreNote>& notes) {
        QStringList out;
        for (const WhereYouAreNote& n : notes) {
            out << n.symbol + QStringLiteral(": ") + n.text;
        }
        return out;
    };
    EXPECT_EQ(texts(itemNotes(reply, std::nullopt, {}, 3)),
              (QStringList{"clock: They want an answer by Friday", "arrow.uturn.backward: Asked 3 times since you last wrote",
                           "pencil: Your draft is ready in the thread"}));
    // With a promise to the same person the draft note is the one dropped.
    EXPECT_EQ(texts(itemNotes(reply, QStringLiteral("Overdue"), {reply, other}, 3)),
              (QStringList{"clock: Overdue: they wanted an answer by Friday",
                           "arrow.uturn.backward: Asked 3 times since you last wrote",
                           "calendar: You told Ana in the sync you'd send the deck to Ana"}));
    Loop bare = item("p3", Kind::promise, "");
    bare.promise = PromiseRef{};
    // stepPhrase gives nothing for this title, since "QA" can't be put in lower case, so the note
    // quotes it unchanged after a colon instead of running it on after "you'd".
    other.title = QStringLiteral("QA the build");
    EXPECT_EQ(texts(itemNotes(bare, std::nullopt, {other}, 3)),
              (QStringList{"calendar: You said you'd do this", "calendar: You also promised them in the sync: QA the build"}));
    // The copy still carries the draft and the words "Friday". The single note left shows that a
    // Slack item gets no draft note, that being asked once is not worth a note, and that the "Due
    // today" label replaces the words with "today".
    Loop slack = reply;
    slack.source = Source::slack;
    slack.timesAsked = 1;
    EXPECT_EQ(texts(itemNotes(slack, QStringLiteral("Due today"), {}, 3)), (QStringList{"clock: They want an answer today"}));
}

TEST(WhereYouAreWords, StepPhrasesRowHalvesAndTitles) {
    struct Step {
        const char* title;
        std::optional<QString> phrase;
    };
    // A title becomes a phrase only when it opens with a verb that can be lowered to run on in a
    // sentence. Leading spaces are kept, a noun such as "Pricing" gives nothing, and odd capitals
    // as in "ReView" are refused.
    for (const Step& s : {Step{"Send the deck to Ana", QStringLiteral("send the deck to Ana")},
                          Step{"QA the build", std::nullopt}, Step{"Pricing update", std::nullopt},
                          Step{"  Call Bo", QStringLiteral("  Call Bo")}, Step{"ReView it", std::nullopt},
                          Step{"", std::nullopt}}) {
        EXPECT_EQ(stepPhrase(QString::fromUtf8(s.title)), s.phrase) << s.title;
    }
    struct Strip {
        const char* text;
        const char* name;
        const char* out;
    };
    // The name is removed only on an exact-case match, and the rest is then capitalised. A
    // one-letter first name is left alone, as is a text that is nothing but the name, since
    // removing it would leave an empty line.
    for (const Strip& s : {Strip{"Ana asked about pricing", "Ana Kim", "Asked about pricing"},
                           Strip{"ana asked", "Ana Kim", "ana asked"}, Strip{"A sent it", "A B", "A sent it"},
                           Strip{"Ana", "Ana", "Ana"}, Strip{"Bo asked", "", "Bo asked"},
                           // A name pasted with a no-break space is still called by its first word.
                           Strip{"Ana asked", "Ana\u00A0Kim", "Asked"}}) {
        EXPECT_EQ(withoutFirstName(QString::fromUtf8(s.text), QString::fromUtf8(s.name)), QString::fromUtf8(s.out))
            << s.text;
    }
    Loop l = test::loop(QStringLiteral("x"));
    l.title = QStringLiteral("Pricing");
    l.gist = QStringLiteral("Ana asked about pricing");
    l.counterpart = QStringLiteral("Ana Kim");
    EXPECT_EQ(rowLine(l), (std::pair<QString, std::optional<QString>>{"Ana Kim", QStringLiteral("Asked about pricing")}));
    // Without a counterpart the gist moves to the first half and keeps its "Ana", because no name
    // stands beside it to say who asked.
    l.counterpart.clear();
    EXPECT_EQ(rowLine(l), (std::pair<QString, std::optional<QString>>{"Ana asked about pricing", std::nullopt}));
    EXPECT_EQ(needYouTitle(1, Source::gmail), QStringLiteral("1 needs you in Gmail"));
    EXPECT_EQ(needYouTitle(0, Source::slack), QStringLiteral("0 need you in Slack"));
    l.receivedAt = kNoon;
    EXPECT_EQ(newCount({l, l}, kNoon - 1), QStringLiteral("2 new"));
    // An item that arrived at the very moment of the visit is not new; the comparison is strict.
    // With no earlier visit there is nothing to count from, so no count is given.
    EXPECT_EQ(newCount({l}, kNoon), std::nullopt);
    EXPECT_EQ(newCount({l}, std::nullopt), std::nullopt);
}

TEST(WhereYouAreWords, OwedLinesSayWhatThePersonWaitsOn) {
    struct Case {
        Kind kind;
        Source source;
        const char* id;
        const char* name;
        const char* line;
    };
    // The id prefix "github-changes:" matters only together with the GitHub source: the Linear row
    // carries it too and still reads "in Linear". Likewise a calendar item is an invitation only
    // as a review; as a reply it gets the general wording.
    for (const Case& c : {Case{Kind::review, Source::calendar, "cal:1", "Ana", "Ana invited you: Offsite"},
                          Case{Kind::reply, Source::calendar, "cal:2", "Ana", "Ana's waiting: Offsite"},
                          Case{Kind::review, Source::linear, "github-changes:1", "Bo", "Bo in Linear: Offsite"},
                          Case{Kind::review, Source::github, "github-changes:2", "Bo", "Bo requested changes: Offsite"},
                          Case{Kind::review, Source::slack, "slack:1", "Cy", "Cy's waiting on your review: Offsite"},
                          Case{Kind::reply, Source::gmail, "gmail:1", "", "'s waiting: Offsite"}}) {
        Loop l = test::loop(QString::fromLatin1(c.id), c.kind, c.source);
        l.title = QStringLiteral("Offsite");
        EXPECT_EQ(owedLine(l, QString::fromUtf8(c.name)), QString::fromUtf8(c.line)) << c.id;
    }
}

TEST(WhereYouAreWords, RequestsThatSoundLikeSomethingToCapture) {
    for (const char* yes : {"  Remind me to call the bank", "Add milk", "I need tomatoes", "\twaiting on Bo",
                            // A no-break space before it, as dictation may leave one.
                            "\u00A0remind me at five"}) {
        EXPECT_TRUE(soundsLikeCapture(QString::fromUtf8(yes))) << yes;
    }
    // The phrase must open the text and end on a whole word, so "address" does not match "add".
    // Leading spaces, tabs and no-break spaces are skipped, but a line break is not.
    for (const char* no : {"Could you remind me", "address the board", "\nremind me"}) {
        EXPECT_FALSE(soundsLikeCapture(QString::fromUtf8(no))) << no;
    }
}

TEST_F(Lines, FiveToldAndUntouchedHeadsUpsBackASourceOffOnce) {
    HeadsUpMemory& m = memory();
    std::vector<std::optional<LoopSource>> backedOff;
    // Six rounds, one past the limit: close names the source on the fifth only, while the count
    // goes on to 6. A caller acting on the result therefore acts once per run of ignored
    // heads-ups.
    for (int i = 0; i < 6; ++i) {
        m.record = HeadsUpRecord{Source::slack, true, false};
        backedOff.push_back(m.close());
    }
    EXPECT_EQ(backedOff, (std::vector<std::optional<LoopSource>>{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                                  Source::slack, std::nullopt}));
    // Read from the defaults and not from m, which shows that close writes the count through to
    // the store.
    EXPECT_EQ(HeadsUpMemory::loadIgnored(&defaults), (IgnoredInARow{{Source::slack, 6}}));

    // A quiet untouched record leaves the count; an engaged one clears it.
    m.record = HeadsUpRecord{Source::slack, false, false};
    EXPECT_EQ(m.close(), std::nullopt);
    EXPECT_EQ(m.ignoredAt(Source::slack), 6);
    m.record = HeadsUpRecord{Source::slack, true, false};
    // Being told would normally raise the count to 7; engaging before the close resets it to 0
    // instead.
    m.markEngaged();
    m.close();
    EXPECT_EQ(m.ignoredAt(Source::slack), 0);
    EXPECT_EQ(m.close(), std::nullopt);
}

TEST_F(Lines, StoresOfTheWrongShapeReadEmptyAndYesterdaysToldKeysGo) {
    const auto set = [this](const char* key, const char* json) {
        defaults.set(QString::fromLatin1(key), QString::fromUtf8(json));
    };
    set("headsUpIgnoredInARow", R"({"gmail": 2, "fax": 9})");
    // An unknown source name costs only its own entry; the Gmail count survives.
    EXPECT_EQ(HeadsUpMemory::loadIgnored(&defaults), (IgnoredInARow{{Source::gmail, 2}}));
    set("headsUpIgnoredInARow", R"({"gmail": 2, "slack": 1.5})");
    // A value of the wrong type is treated more harshly than an unknown name: 1.5 is no whole
    // count, so the entire store reads empty, the valid Gmail entry included.
    EXPECT_TRUE(HeadsUpMemory::loadIgnored(&defaults).empty());
    set("headsUpLastVisits", R"({"gmail": 1781000000.5, "slack": "x"})");
    EXPECT_TRUE(HeadsUpMemory::loadLastVisits(&defaults).empty());

    // The id contains the key's own separator on purpose. The key is the id, a bar and the start
    // of the day in Unix seconds: noon, 1781092800, less 43200 gives 1781049600. Today's key must
    // survive loading below, so the day can't be taken from after the first bar.
    Loop l = test::loop(QStringLiteral("a|b"));
    const QString today = HeadsUpMemory::urgentKey(l, kNoon, systemZone());
    const QString yesterday = HeadsUpMemory::urgentKey(l, kNoon - kDay, systemZone());
    EXPECT_EQ(today, QStringLiteral("a|b|1781049600"));
    defaults.set(QStringLiteral("headsUpToldUrgent"), QStringLiteral("[\"%1\", \"%2\"]").arg(yesterday, today));
    EXPECT_EQ(HeadsUpMemory::loadToldUrgent(&defaults, kNoon, systemZone()), (TextSet{today}));
    set("headsUpToldUrgent", R"(["x", 3])");
    EXPECT_TRUE(HeadsUpMemory::loadToldUrgent(&defaults, kNoon, systemZone()).empty());

    // Visits persist, and the previous one comes back.
    EXPECT_EQ(memory().recordVisit(Source::gmail, kNoon), std::nullopt);
    // recordVisit returns the visit it replaces, so a caller learns the earlier time from this
    // call; afterwards only the newer one is in the store.
    EXPECT_EQ(memory().recordVisit(Source::gmail, kNoon + 60), kNoon);
    EXPECT_EQ(HeadsUpMemory::loadLastVisits(&defaults), (LastVisits{{Source::gmail, kNoon + 60}}));
}

} // namespace
} // namespace brx::windows::where_you_are_lines_test
