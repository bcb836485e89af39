#include "people/PersonLedger.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/HistoryByPerson.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::ledgerTest {
namespace {

using people::PersonLedger;
using test::q;

// Tuesday 2026-05-12 15:00 in New York (19:00 UTC).
const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);
constexpr double kHour = 3600;
constexpr double kDay = 86400;

const Person kAnn{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), std::nullopt};
const Person kExample{QStringLiteral("Example"), std::nullopt, QStringLiteral("example.com")};

Loop withAnn(const char* id, Loop::Kind kind, double rank = 0.5, double hoursAgo = 1,
             Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = QStringLiteral("Ann Lee");
    l.counterpartEmail = QStringLiteral("Ann@Example.com");
    l.title = q(id);
    l.rank = rank;
    l.receivedAt = kNow - hoursAgo * kHour;
    return l;
}

Activity entry(const char* counterpart, double hoursAgo, const char* replyTo = nullptr) {
    Activity a;
    a.id = QStringLiteral("%1-%2").arg(q(counterpart)).arg(hoursAgo);
    a.at = kNow - hoursAgo * kHour;
    a.counterpart = q(counterpart);
    a.title = a.id;
    if (replyTo) {
        GmailRef ref;
        ref.replyTo = q(replyTo);
        a.gmail = ref;
    }
    return a;
}

std::vector<QString> activityIds(const std::vector<Activity>& entries) {
    std::vector<QString> out;
    for (const Activity& a : entries)
        out.push_back(a.id);
    return out;
}

class PersonLedgerTest : public ::testing::Test {
  protected:
    PersonLedgerTest() { test::setNow(model, kNow); }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Which loop goes into which list, and in which order: owed by rank (ties
// keep the list's order), waits and reminders by when they came; coding
// agents never count; a reminder still waiting for its moment is there to
// raise, a done one is not; what is set aside has its own list.
TEST_F(PersonLedgerTest, ListsAndOrders) {
    Loop done = withAnn("reminder:done", Loop::Kind::reminder);
    done.status = Loop::Status::done;
    Loop later = withAnn("gmail:later", Loop::Kind::reply);
    later.snoozedUntil = kNow + kDay;
    Loop other = withAnn("gmail:other", Loop::Kind::reply, 0.99);
    other.counterpartEmail = QStringLiteral("ann@example.org");
    coreState(model).setLoops({
        withAnn("gmail:low", Loop::Kind::reply, 0.5),
        withAnn("codex:reply", Loop::Kind::reply, 0.95, 1, Loop::Source::codex),
        withAnn("gmail:high", Loop::Kind::reply, 0.9),
        withAnn("gmail:tie", Loop::Kind::review, 0.5),
        withAnn("promise:1", Loop::Kind::promise, 0.2),
        withAnn("fu:tuesday", Loop::Kind::followUp, 0.5, 24),
        withAnn("fu:monday", Loop::Kind::followUp, 0.5, 48),
        withAnn("reminder:pending", Loop::Kind::reminder, 0.5, 5, Loop::Source::codex),
        done,
        later,
        other,
        withAnn("gmail:question", Loop::Kind::question),
    });
    const PersonLedger ledger = people::ledger(model, kAnn);
    EXPECT_EQ(test::ids(ledger.owe), (std::vector<QString>{"gmail:high", "gmail:low", "gmail:tie"}));
    EXPECT_EQ(test::ids(ledger.promised), (std::vector<QString>{"promise:1"}));
    EXPECT_EQ(test::ids(ledger.waitingOn), (std::vector<QString>{"fu:monday", "fu:tuesday"}));
    EXPECT_EQ(test::ids(ledger.toRaise), (std::vector<QString>{"reminder:pending"}));
    EXPECT_EQ(test::ids(ledger.snoozed), (std::vector<QString>{"gmail:later"}));
    EXPECT_EQ(test::ids(ledger.youOwe()), (std::vector<QString>{"gmail:high", "gmail:low", "gmail:tie", "promise:1"}));
    EXPECT_FALSE(ledger.isEmpty());

    // The company gathers every address at its domain, none without one.
    Loop bare = withAnn("gmail:bare", Loop::Kind::reply);
    bare.counterpartEmail.reset();
    Loop bob = withAnn("gmail:bob", Loop::Kind::reply);
    bob.counterpart = QStringLiteral("Bob");
    bob.counterpartEmail = QStringLiteral("bob@EXAMPLE.com");
    coreState(model).setLoops({withAnn("gmail:ann", Loop::Kind::reply), bare, bob, other});
    EXPECT_EQ(test::ids(people::ledger(model, kExample).owe), (std::vector<QString>{"gmail:ann", "gmail:bob"}));

    EXPECT_TRUE(people::ledger(model, Person{QStringLiteral("Nobody"), std::nullopt, std::nullopt}).isEmpty());
}

// The next meeting has not ended: one that ended a minute ago is passed
// over, one under way counts; a company finds its people's meetings.
TEST_F(PersonLedgerTest, NextMeetingHasNotEnded) {
    Meeting ended = test::halfHourMeeting(QStringLiteral("Ended"), kNow - 31 * 60, {"ANN@example.com"});
    Meeting underWay = test::halfHourMeeting(QStringLiteral("Under way"), kNow - 10 * 60, {"ann@example.com"});
    coreState(model).setMeetings({ended, underWay});
    EXPECT_EQ(people::ledger(model, kAnn).nextMeeting->title, "Under way");
    EXPECT_EQ(people::ledger(model, kExample).nextMeeting->title, "Under way");
    EXPECT_FALSE(people::ledger(model, Person{QStringLiteral("Ann Lee"), std::nullopt, std::nullopt}).nextMeeting);
}

// The newest 8 entries with the person, newest first, each once even when
// found by name and by address; the index is built again after any change
// of the history, even one that keeps its length.
TEST_F(PersonLedgerTest, RecentHistoryIsTheNewestEightAndFollowsEveryChange) {
    std::vector<Activity> history;
    for (int i = 0; i < 12; ++i)
        history.push_back(entry("Ann Lee", i + 1, i % 2 ? "Ann Lee <ANN@example.com>" : nullptr));
    history.insert(history.begin() + 1, entry("Someone", 1.5, "ann@example.com"));
    history.insert(history.begin() + 3, entry("Bob", 2.5));
    // The model keeps its history oldest first.
    std::ranges::reverse(history);
    listState(model).setActivity(history);
    const PersonLedger ledger = people::ledger(model, kAnn);
    EXPECT_EQ(activityIds(ledger.recent),
              (std::vector<QString>{"Ann Lee-1", "Someone-1.5", "Ann Lee-2", "Ann Lee-3", "Ann Lee-4", "Ann Lee-5",
                                    "Ann Lee-6", "Ann Lee-7"}));
    EXPECT_EQ(activityIds(people::ledger(model, kExample).recent).size(), 7u);

    // The same number of entries, the oldest gone and another person's
    // newest: the old index would point at Bob's entry.
    listState(model).mutateActivity([](std::vector<Activity>& entries) {
        entries.erase(entries.begin());
        entries.push_back(entry("Bob", 0.5));
    });
    EXPECT_EQ(people::ledger(model, kAnn).recent.front().id, "Ann Lee-1");
    const std::optional<HistoryByPerson>& kept = listState(model).keptHistoryByPerson;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->generation, listState(model).activityGeneration);
}

// The owed loop to show first: the first due today or overdue, else the
// highest ranked.
TEST_F(PersonLedgerTest, FirstOwedPrefersWhatIsDue) {
    Loop promise = withAnn("promise:today", Loop::Kind::promise, 0.3);
    PromiseRef ref;
    ref.dueDate = kNow + 2 * kHour;
    promise.promise = ref;
    coreState(model).setLoops({withAnn("gmail:high", Loop::Kind::reply, 0.9), promise});
    const Calendar calendar = Calendar::current();
    EXPECT_EQ(people::ledger(model, kAnn).firstOwed(kNow, calendar)->id, "promise:today");
    coreState(model).setLoops(
        {withAnn("gmail:low", Loop::Kind::reply, 0.3), withAnn("gmail:high", Loop::Kind::reply, 0.9)});
    EXPECT_EQ(people::ledger(model, kAnn).firstOwed(kNow, calendar)->id, "gmail:high");
    coreState(model).setLoops({});
    EXPECT_FALSE(people::ledger(model, kAnn).firstOwed(kNow, calendar));
}

TEST(PersonLedgerWords, AgeWords) {
    const std::pair<double, const char*> cases[] = {
        {23 * kHour, "today"}, {47 * kHour, "1 day"},  {2 * kDay, "2 days"}, {13 * kDay, "13 days"},
        {14 * kDay, "2 weeks"}, {20 * kDay, "2 weeks"}, {21 * kDay, "3 weeks"}, {-5 * kDay, "today"},
    };
    for (const auto& [ago, words] : cases)
        EXPECT_EQ(people::ageWords(kNow - ago, kNow), q(words)) << ago;
}

TEST(PersonLedgerWords, PromiseQuote) {
    struct Case {
        Loop::Kind kind;
        bool hasPromise;
        QString message;
        std::optional<QString> quote;
    };
    const QString open = QString(QChar(0x201C)), close = QString(QChar(0x201D));
    const Case cases[] = {
        {Loop::Kind::promise, true, QStringLiteral("  \"I'll send it\"\n"), open + "I'll send it" + close},
        {Loop::Kind::followUp, true, open + open + "Done by Friday" + close, open + "Done by Friday" + close},
        {Loop::Kind::promise, true, QString(400, u'a'), open + QString(400, u'a') + close},
        {Loop::Kind::promise, true, QString(401, u'a'), std::nullopt},
        // Counted as a person sees them: an accented letter made of two
        // code points is one character.
        {Loop::Kind::promise, true, QStringLiteral("e\u0301").repeated(400),
         open + QStringLiteral("e\u0301").repeated(400) + close},
        {Loop::Kind::promise, true, QStringLiteral("  "), std::nullopt},
        {Loop::Kind::reply, true, QStringLiteral("Soon"), std::nullopt},
        {Loop::Kind::promise, false, QStringLiteral("Soon"), std::nullopt},
    };
    for (const Case& c : cases) {
        Loop loop = test::loop(QStringLiteral("x"), c.kind);
        loop.message = c.message;
        if (c.hasPromise)
            loop.promise = PromiseRef{};
        EXPECT_EQ(people::promiseQuote(loop), c.quote) << c.message.toStdString();
    }
}

// Where things stand: what is owed with its tags and counts; else the
// meeting within 36 hours; else that the two are square.
TEST_F(PersonLedgerTest, WhereThingsStand) {
    const Calendar calendar = Calendar::current();
    Loop overdue = withAnn("gmail:late", Loop::Kind::reply, 0.5, 50);
    overdue.title = QStringLiteral("Re: The budget");
    overdue.askedBy = kNow - 2 * kDay;
    coreState(model).setLoops({overdue});
    EXPECT_EQ(people::ledger(model, kAnn).whereThingsStand({}, std::nullopt, kNow, calendar),
              (QStringList{"You owe Ann: The budget · overdue", "You owe Ann 1 thing · 1 overdue"}));

    coreState(model).setLoops({});
    const Meeting in30 = test::halfHourMeeting(QStringLiteral("Planning"), kNow + 30 * kHour, {"ann@example.com"});
    const Meeting in40 = test::halfHourMeeting(QStringLiteral("Planning"), kNow + 40 * kHour, {"ann@example.com"});
    const PersonLedger square = people::ledger(model, kAnn);
    const QStringList meetingLines = square.whereThingsStand({in30}, std::nullopt, kNow, calendar);
    ASSERT_EQ(meetingLines.size(), 2);
    EXPECT_TRUE(meetingLines[0].startsWith("Planning tomorrow at 9:00")) << meetingLines[0].toStdString();
    EXPECT_TRUE(meetingLines[1].startsWith("A meeting tomorrow at 9:00")) << meetingLines[1].toStdString();
    EXPECT_EQ(square.whereThingsStand({in40}, std::nullopt, kNow, calendar), QStringList{"You're square with Ann"});
    EXPECT_EQ(people::ledger(model, kExample).whereThingsStand({}, std::nullopt, kNow, calendar),
              QStringList{"You're square with Example"});

    // A wait that runs past twice their usual time, and how fast they answer.
    Loop wait = withAnn("fu:1", Loop::Kind::followUp, 0.5, 3 * 24);
    coreState(model).setLoops({wait});
    Relationship quick;
    quick.theyAnswered = 3;
    quick.theirReplyTime = 2 * kHour;
    EXPECT_EQ(people::ledger(model, kAnn).whereThingsStand({}, quick, kNow, calendar),
              QStringList{"Waiting on Ann · 3 days, usually within a few hours"});
    quick.theirReplyTime = 2 * kDay;
    EXPECT_EQ(people::ledger(model, kAnn).whereThingsStand({}, quick, kNow, calendar),
              QStringList{"Waiting on Ann"});
    coreState(model).setLoops({});
    EXPECT_EQ(people::ledger(model, kAnn).whereThingsStand({}, quick, kNow, calendar),
              QStringList{"Answers you within a few days"});

    listState(model).setActivity({entry("Ann Lee", 26)});
    EXPECT_EQ(people::ledger(model, kAnn).whereThingsStand({}, std::nullopt, kNow, calendar),
              QStringList{"You're square with Ann · last talked yesterday"});
}

} // namespace
} // namespace brx::ledgerTest
