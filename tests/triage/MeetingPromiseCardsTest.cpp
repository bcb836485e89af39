// Promise cards from what a meeting's notes or a meeting tool's recap e-mail
// say the user promised: the card each promise gives, the judge's weight, who
// a card is owed to, the one notification, and a service that goes away
// mid-way. The judge is a fake function, or the triage asking a fake
// decisions model on 127.0.0.1.

#include "triage/MeetingPromiseCards.h"
#include "triage/RecapPromiseCards.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/records/CalendarDayNumber.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::meeting_promise_cards {
namespace {

using Found = GranolaNotes::FoundPromise;
using triage::StepVerdict;

const QString kMe = QStringLiteral("me@acme.example");
// Thursday 14 January 2027, 16:00 in Berlin.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1'799'938'800);
// The meeting's uid and its start in Unix seconds: the end, 1799938800, less 1800 is 1799937000.
// Card ids are built on this key.
const QString kKey = QStringLiteral("uid-1@1799937000");

Meeting::Attendee guest(QString name, QString email, Meeting::Answer answer = Meeting::Answer::accepted) {
    return {std::move(name), std::move(email), answer, false};
}

// Each guest covers one case: the user, a guest who accepted and has capitals in the address, one
// who has not answered, and one without a name.
Meeting budgetReview() {
    Meeting m = test::halfHourMeeting(QStringLiteral("Budget review"), kEnd - 1800);
    m.uid = QStringLiteral("uid-1");
    m.attendees = {guest("", kMe), guest("Dana Reyes", "Dana@Acme.example"),
                   guest("Sam Ortiz", "sam@x.example", Meeting::Answer::needsAction), guest("", "kit.ray@z.example")};
    return m;
}

Found promise(QString person, QString what, std::optional<QString> due = {}, std::optional<QString> said = {}) {
    return {std::move(person), std::move(what), std::move(due), std::move(said)};
}

// A model with the notes service connected, a fixed locale and the Berlin time zone, so that
// wording and day counts do not hang on the machine. `add` runs the cards of the budget review;
// the judge asks `verdicts`, and notifications land in `posted` instead of being shown. The
// handler and the judge hold `this`, so a world must stay where it was built.
struct CardsWorld : test::DecisionsMailWorld {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"Europe/Berlin"};
    std::vector<Notifier::Notification> posted;
    // The fake judge's verdict by the promise's step; unjudged for others.
    std::map<QString, StepVerdict> verdicts;
    // Called while a promise is with the judge, before the verdict is given. Tests use it to
    // change the model at the point where the real work would be waiting.
    std::function<void(const Found&)> whileJudging;
    // The steps in the order they were judged, including those without a verdict. Its length shows
    // how far a run got.
    std::vector<QString> judged;

    // The default time is 70 seconds after the meeting's end, well within the six hours in which a
    // notice is posted.
    explicit CardsWorld(Timestamp now = kEnd + 70) : DecisionsMailWorld(kMe, now) {
        // Cards are made only while this service is connected, so every world starts with it on.
        dayState(*model).setGranolaConnected(true);
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
    }
    triage::PromiseJudge fakeJudge() {
        // The step is taken by value, so the coroutine has its own copy for as long as it runs.
        return [this](Found step) -> QCoro::Task<StepVerdict> {
            judged.push_back(step.what);
            if (whileJudging)
                whileJudging(step);
            const auto it = verdicts.find(step.what);
            co_return it == verdicts.end() ? StepVerdict{} : it->second;
        };
    }
    // Runs the cards of the meeting; the fake judge unless `ownJudge`.
    bool add(std::vector<Found> found, bool ownJudge = false) {
        // An empty judge makes the triage ask the decisions model itself, which it does only in
        // to-do mode.
        return test::finish(triage::addMeetingPromises(*model, std::move(found), budgetReview(), kKey, kMe,
                                                       ownJudge ? triage::PromiseJudge{} : fakeJudge()));
    }
    // `n` is the promise's place in the list handed in, not a count of cards. A promise that gives
    // no card leaves a gap in the numbers, and looking it up gives null.
    const Loop* card(int n) const {
        return findLoop(*model, QStringLiteral("promise:") + kKey + u':' + QString::number(n));
    }
    void look(bool simple, bool classic = false) {
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.simpleWindow = simple;
            p.classicLook = classic;
        });
    }
};

// One expected card. An address stands either in `email`, when the card is addressed to it, or in
// `heldOff`, when it waits for the user; a row with neither has a counterpart known by words
// alone.
struct PromiseRow {
    int n;
    const char* title;
    const char* counterpart;
    std::optional<QString> email;
    std::optional<QString> heldOff;
    double rank;
};

// The card of one commitment of the meeting `title` that ended at kEnd, read
// in the account kMe.
void expectPromiseCard(const Loop* card, const PromiseRow& row, Loop::Source source, const QString& title) {
    // A failed ASSERT leaves this helper and not the calling test, which goes on after it. `row.n`
    // in each message tells which card was meant.
    ASSERT_TRUE(card) << row.n;
    EXPECT_EQ(card->title, QString::fromUtf8(row.title)) << row.n;
    EXPECT_EQ(card->counterpart, QString::fromUtf8(row.counterpart)) << row.n;
    EXPECT_EQ(card->counterpartEmail, row.email) << row.n;
    EXPECT_EQ(card->rank, row.rank) << row.n;
    EXPECT_EQ(card->source, source) << row.n;
    EXPECT_EQ(card->kind, Loop::Kind::promise) << row.n;
    EXPECT_EQ(card->status, Loop::Status::open) << row.n;
    EXPECT_EQ(card->why, QStringLiteral("From \u201C") + title + QStringLiteral("\u201D")) << row.n;
    EXPECT_EQ(card->receivedAt, kEnd) << row.n;
    // The helper is meant for unjudged promises to others: no to-do weight is set and the promise
    // is not marked as the user's own.
    EXPECT_EQ(card->todo, std::nullopt) << row.n;
    EXPECT_FALSE(card->preview) << row.n;
    ASSERT_TRUE(card->promise) << row.n;
    const PromiseRef& ref = *std::as_const(*card).promise;
    EXPECT_EQ(ref.heldOff, row.heldOff) << row.n;
    EXPECT_EQ(ref.meeting, title) << row.n;
    EXPECT_EQ(ref.meetingEnd, kEnd) << row.n;
    EXPECT_EQ(ref.account, kMe) << row.n;
    EXPECT_EQ(ref.forMe, std::nullopt) << row.n;
}

TEST(MeetingPromiseCards, EachPromiseGivesItsCard) {
    CardsWorld w;
    // The persons cover the ways of naming somebody: a first name, an address, an address with
    // spaces and capitals, an address of no guest, text with two addresses, an unknown name, and
    // the user.
    ASSERT_TRUE(w.add({
        promise("Dana", "send the user's deck", QStringLiteral("by end of day"), QStringLiteral("I'll send it")),
        promise("sam@x.example", "book the room", QStringLiteral("next week")),
        promise("  KIT.RAY@z.example ", "share the notes"),
        promise("Eve@Y.example", "intro the user to Lee"),
        promise("Eve <eve@evil.example>, boss@y.example", "send the contract"),
        promise("Lee", "call back", QStringLiteral("tomorrow")),
        promise("ME@acme.example", "tidy the user's desk"),
    }));
    // Without due words the rank is 2. "By end of day" and "tomorrow" raise it to 3.2, "next week"
    // to 2.4. Titles start with a capital and speak to the user: "the user's deck" becomes "your
    // deck", "the user" becomes "you". A matched guest gives the card the full name and the
    // address in lower case.
    const PromiseRow rows[] = {
        {0, "Send your deck", "Dana Reyes", "dana@acme.example", {}, 3.2},
        // A guest who has not answered is held back.
        {1, "Book the room", "Sam Ortiz", {}, "sam@x.example", 2.4},
        // An attendee without a name is called by the address.
        {2, "Share the notes", "kit.ray@z.example", "kit.ray@z.example", {}, 2},
        // An address that is no attendee's waits for the user.
        {3, "Intro you to Lee", "Eve@Y.example", {}, "eve@y.example", 2},
        {4, "Send the contract", "Eve <eve@evil.example>, boss@y.example", {}, {}, 2},
        {5, "Call back", "Lee", {}, {}, 3.2},
    };
    for (const PromiseRow& row : rows)
        expectPromiseCard(w.card(row.n), row, Loop::Source::granola, QStringLiteral("Budget review"));
    // The words that were said, where the notes have them, become the card's message.
    EXPECT_EQ(w.card(0)->message, QStringLiteral("I'll send it"));
    // Due words are read from the meeting's end: "tomorrow" is the Friday.
    const std::optional<Timestamp> due = std::as_const(*w.card(5)).promise->dueDate;
    ASSERT_TRUE(due);
    EXPECT_EQ(Calendar::current().dayNumber(*due), Calendar::current().dayNumber(kEnd) + 1);
    // A promise to the user's own address, unjudged with the to-do mode off.
    EXPECT_FALSE(w.card(6));
    // Seven promises went in and the one to the user's own address gave no card.
    EXPECT_EQ(coreState(*w.model).loops().size(), 6u);
}

TEST(MeetingPromiseCards, KnownCardsAreSkippedAndTheRestSummedUp) {
    CardsWorld w;
    // This is the id the second promise would get, so that promise counts as known before the run
    // starts.
    Loop known = test::loop(QStringLiteral("promise:") + kKey + QStringLiteral(":1"), Loop::Kind::promise,
                            Loop::Source::granola);
    addLoop(*w.model, known);
    ASSERT_TRUE(w.add({promise("Dana", "send the deck"), promise("Dana", "book the room"),
                       promise("Sam", "share the notes")}));
    EXPECT_EQ(w.judged, (std::vector<QString>{"send the deck", "share the notes"})) << "no judge for a known card";
    EXPECT_TRUE(w.card(0));
    EXPECT_TRUE(w.card(2));
    ASSERT_EQ(w.posted.size(), 1u);
    const Notifier::Notification& n = w.posted[0];
    // The notification carries the id of the first card made in this run and counts the new cards,
    // so the known one is missing from the "2".
    EXPECT_EQ(n.identifier, QStringLiteral("promise:") + kKey + QStringLiteral(":0"));
    EXPECT_EQ(n.title, QStringLiteral("From Budget review"));
    EXPECT_EQ(n.body, QStringLiteral("2 things you said you'd do."));
    EXPECT_EQ(n.kind, NotifierKind::fromMeetings);
    EXPECT_EQ(n.weight, Notifier::Weight::needsYou);

    // The same meeting again: nothing new, nothing posted.
    ASSERT_TRUE(w.add({promise("Dana", "send the deck"), promise("Dana", "book the room"),
                       promise("Sam", "share the notes")}));
    EXPECT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(coreState(*w.model).loops().size(), 3u);
}

TEST(MeetingPromiseCards, TheVerdictWeighsTheCardAndItsPlaceInTheNotice) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Scores up to 0.3 are spread over 0 to 0.5 and the rest over 0.5 to 1. So 0.2 gives 0.2 / 0.3
    // × 0.5, a third, and 0.65 gives 0.5 + 0.35 / 0.7 × 0.5 = 0.75. Scores outside 0 to 1 are held
    // to that range, but NaN and infinity count as unjudged. A card weighed below 0.5 is made and
    // left out of the notice.
    const struct Row {
        const char* name;
        QString person;
        StepVerdict verdict;
        bool made;
        std::optional<double> todo;
        bool counted;
    } rows[] = {
        {"unjudged", "Dana", {}, true, {}, true},
        {"0.2", "Dana", {0.2, false}, true, 0.2 / 0.3 * 0.5, false},
        {"0.3", "Dana", {0.3, false}, true, 0.5, true},
        {"0.65", "Dana", {0.65, false}, true, 0.75, true},
        {"below 0", "Dana", {-0.4, false}, true, 0, false},
        {"above 1", "Dana", {1.7, false}, true, 1, true},
        {"not a number", "Dana", {kNaN, false}, true, {}, true},
        {"infinite", "Dana", {kInfinity, false}, true, {}, true},
        {"the user's own, 0.3", kMe, {0.3, false}, true, 0.5, true},
        {"the user's own, 0.29", kMe, {0.29, false}, false, {}, false},
        {"the user's own, unjudged", kMe, {}, false, {}, false},
    };
    for (const Row& row : rows) {
        CardsWorld w;
        w.verdicts[QStringLiteral("send the deck")] = row.verdict;
        ASSERT_TRUE(w.add({promise(row.person, "send the deck")})) << row.name;
        const Loop* card = w.card(0);
        // A promise to the user needs a score of at least 0.3 to become a card, while one to
        // somebody else becomes a card at any score. The rows that make none end here after
        // checking that nothing was posted.
        ASSERT_EQ(card != nullptr, row.made) << row.name;
        EXPECT_EQ(w.posted.size(), row.counted ? 1u : 0u) << row.name;
        if (!card)
            continue;
        ASSERT_EQ(card->todo.has_value(), row.todo.has_value()) << row.name;
        if (row.todo) {
            EXPECT_NEAR(*card->todo, *row.todo, 1e-12) << row.name;
        }
        // A step of the user's own is owed to nobody, so it has neither a counterpart nor an
        // address, and none is held back either. `forMe` marks it.
        if (row.person == kMe) {
            EXPECT_EQ(card->counterpart, QString()) << row.name;
            EXPECT_EQ(card->counterpartEmail, std::nullopt) << row.name;
            EXPECT_EQ(std::as_const(*card).promise->forMe, true) << row.name;
            EXPECT_EQ(std::as_const(*card).promise->heldOff, std::nullopt) << row.name;
        }
    }
}

TEST(MeetingPromiseCards, TheTriageJudgesOnlyInToDoMode) {
    for (const double score : {0.2, 0.3}) {
        CardsWorld w;
        // The to-do mode is what lets the triage ask its own judge; the part after the loop leaves
        // it off.
        coreState(*w.model).mutatePrefs([](Preferences& p) { p.todoMode = true; });
        // The fake model answers with one probability for the step. It passes through the same
        // scale as a fake verdict: 0.3 becomes 0.5 and is announced, 0.2 becomes a third and is
        // not.
        w.answers = [score] {
            return QJsonArray{QJsonObject{{"type", "predicate"}, {"name", "user_owns_step"}, {"probability", score}}};
        };
        ASSERT_TRUE(w.add({promise("Dana", "send the deck")}, /*ownJudge=*/true));
        // One promise must cost exactly one question.
        ASSERT_EQ(w.asked.size(), 1u) << score;
        ASSERT_TRUE(w.card(0)) << score;
        ASSERT_TRUE(w.card(0)->todo) << score;
        EXPECT_NEAR(*w.card(0)->todo, score == 0.3 ? 0.5 : 1.0 / 3, 1e-12) << score;
        EXPECT_EQ(w.posted.size(), score == 0.3 ? 1u : 0u) << score;
    }
    // With the to-do mode off nothing is asked: the card is unjudged.
    CardsWorld w;
    ASSERT_TRUE(w.add({promise("Dana", "send the deck")}, /*ownJudge=*/true));
    EXPECT_TRUE(w.asked.empty());
    ASSERT_TRUE(w.card(0));
    EXPECT_EQ(w.card(0)->todo, std::nullopt);
    EXPECT_EQ(w.posted.size(), 1u);
}

TEST(MeetingPromiseCards, TheNoticeTextsByLookAndCount) {
    // The short texts are used only when the simple window is on and the classic look is off. A
    // single promise is named with its person and step, and two or more are merely counted. The
    // person is called "Dana" here although the guest list says "Dana Reyes". Texts are compared
    // exactly, down to the kind of apostrophe and the missing full stop in the simple look.
    const struct Row {
        const char* name;
        bool simple;
        bool classic;
        std::size_t count;
        const char* title;
        const char* body;
    } rows[] = {
        {"full, one", false, false, 1, "From Budget review", "You told Dana you\u2019d send the deck."},
        {"full, two", false, false, 2, "From Budget review", "2 things you said you'd do."},
        {"simple, one", true, false, 1, "Dana · Send the deck", "You said you'd do it in Budget review"},
        {"simple, two", true, false, 2, "From Budget review", "2 things you said you'd do"},
        {"simple and classic is the full look", true, true, 1, "From Budget review", "You told Dana you\u2019d send the deck."},
    };
    for (const Row& row : rows) {
        CardsWorld w;
        // The look has to be set before the cards are added, as the notice is written during that
        // call.
        w.look(row.simple, row.classic);
        std::vector<Found> found{promise("Dana", "send the deck")};
        if (row.count == 2)
            found.push_back(promise("Sam", "book the room"));
        ASSERT_TRUE(w.add(found)) << row.name;
        ASSERT_EQ(w.posted.size(), 1u) << row.name;
        EXPECT_EQ(w.posted[0].title, QString::fromUtf8(row.title)) << row.name;
        EXPECT_EQ(w.posted[0].body, QString::fromUtf8(row.body)) << row.name;
    }
}

TEST(MeetingPromiseCards, NoNoticeSixHoursAfterTheEnd) {
    // The limit is strict: 21599 seconds after the end still posts, 21600 does not. The card is
    // made in each case, so a late reading loses the notice and not the promise.
    for (const double after : {6 * 3600.0 - 1, 6 * 3600.0, 7 * 3600.0}) {
        CardsWorld w(kEnd + after);
        ASSERT_TRUE(w.add({promise("Dana", "send the deck")}));
        EXPECT_TRUE(w.card(0)) << after;
        EXPECT_EQ(w.posted.size(), after < 6 * 3600 ? 1u : 0u) << after;
    }
}

TEST(MeetingPromiseCards, ADisconnectStopsTheCards) {
    // The service goes while the n-th promise is judged: the cards before it
    // stay, no later one is made and nothing is posted.
    for (const int at : {0, 1}) {
        // With `at` 0 the service goes during the first judgment: no card, one step judged. With 1
        // it goes during the second: one card, two steps judged. So the connection is checked
        // again after each verdict, before the card is added.
        CardsWorld w;
        w.whileJudging = [&](const Found& step) {
            if (step.what == (at == 0 ? "send the deck" : "book the room"))
                dayState(*w.model).setGranolaConnected(false);
        };
        // False tells the caller that the run was cut short. Cards made before that stay in the
        // list, but no notice is posted for them.
        EXPECT_FALSE(w.add({promise("Dana", "send the deck"), promise("Sam", "book the room"),
                            promise("Kit", "share the notes")}))
            << at;
        EXPECT_EQ(coreState(*w.model).loops().size(), std::size_t(at)) << at;
        EXPECT_EQ(w.judged.size(), std::size_t(at + 1)) << at;
        EXPECT_TRUE(w.posted.empty()) << at;
    }
}

TEST(MeetingPromiseCards, TheSameMeetingTwiceAtOnceMakesEachCardOnce) {
    CardsWorld w;
    const std::vector<Found> found{promise("Dana", "send the deck"), promise("Sam", "book the room")};
    bool nested = false;
    // While the first look's judge waits, a second look runs to its end.
    w.whileJudging = [&](const Found&) {
        // `std::exchange` sets the flag and returns its old value, so the first call goes on and
        // later ones return at once. The second look has a judge of its own that does not call
        // this hook.
        if (std::exchange(nested, true))
            return;
        EXPECT_TRUE(test::finish(triage::addMeetingPromises(*w.model, found, budgetReview(), kKey, kMe,
                                                            [](Found) -> QCoro::Task<StepVerdict> { co_return {}; })));
    };
    // The second look adds both cards while the first waits for its verdict. The first therefore
    // has to look for the card again after the wait; relying on the check made before it would
    // give duplicates.
    ASSERT_TRUE(w.add(found));
    EXPECT_EQ(coreState(*w.model).loops().size(), 2u);
    ASSERT_EQ(w.posted.size(), 1u) << "the first look found nothing left to add";
}

// The commitments of a meeting tool's recap e-mail: an address that is no
// guest's is taken as written, the organiser is addressed whatever the
// answer, and the same recap read again makes nothing new.
TEST(MeetingPromiseCards, EachCommitmentOfARecapMailGivesItsCard) {
    // Ten minutes after the end, so the notice is still due.
    CardsWorld w(kEnd + 600);
    const QString recap = QStringLiteral("<recap-7@zoom.us>");
    // Recap cards are filed under the mail's message id instead of the meeting's key, with the
    // promise's place in the list at the end.
    const auto card = [&](int n) {
        return findLoop(*w.model, QStringLiteral("promise:recap:") + recap + u':' + QString::number(n));
    };
    // Of the answers, only a missing reply holds an address back here: Sam's. Olga declined but
    // organises, Tom is tentative and Ivy has no recorded answer, and all three are addressed.
    const Meeting::AttendeeList attendees = {
        guest("", kMe),
        guest("Dana Reyes", "Dana@Acme.example"),
        guest("Sam Ortiz", "sam@x.example", Meeting::Answer::needsAction),
        {QStringLiteral("Olga Kim"), QStringLiteral("olga@acme.example"), Meeting::Answer::declined, true},
        guest("Tom Berg", "tom@acme.example", Meeting::Answer::tentative),
        {QStringLiteral("Ivy Lund"), QStringLiteral("ivy@acme.example"), std::nullopt, false},
    };
    // The third promise is to the user and gives no card, so the expected numbers jump from 1 to
    // 3.
    const std::vector<Found> found = {
        promise("Dana", "send the user's deck", QStringLiteral("tomorrow")),
        promise("sam@x.example", "book the room"),
        promise("ME@acme.example", "tidy the desk"),
        promise("Olga Kim", "write the brief", QStringLiteral("next Tuesday")),
        promise("DAN@Out.Example", "intro Lee"),
        promise("Eve", "call back"),
        promise("Tom Berg", "share the notes"),
        promise("ivy@acme.example", "send the plan"),
    };
    // Unlike the cards from notes, this call takes no judge and has no task to wait for. The cards
    // are there when it returns.
    triage::addRecapPromiseCards(*w.model, found, QStringLiteral("Launch sync"), kEnd, recap, attendees, kMe);

    // "Tomorrow" gives 3.2 and "next Tuesday" 2.4; the rest have no due words and stay at 2. Dan
    // is no guest, yet his address is used in lower case, where the notes path would hold it back.
    const PromiseRow rows[] = {
        {0, "Send your deck", "Dana Reyes", QStringLiteral("dana@acme.example"), {}, 3.2},
        {1, "Book the room", "Sam Ortiz", {}, QStringLiteral("sam@x.example"), 2.0},
        {3, "Write the brief", "Olga Kim", QStringLiteral("olga@acme.example"), {}, 2.4},
        {4, "Intro Lee", "DAN@Out.Example", QStringLiteral("dan@out.example"), {}, 2.0},
        {5, "Call back", "Eve", {}, {}, 2.0},
        {6, "Share the notes", "Tom Berg", QStringLiteral("tom@acme.example"), {}, 2.0},
        {7, "Send the plan", "Ivy Lund", QStringLiteral("ivy@acme.example"), {}, 2.0},
    };
    for (const PromiseRow& row : rows) {
        expectPromiseCard(card(row.n), row, Loop::Source::gmail, QStringLiteral("Launch sync"));
        // The source is the mailbox, but the card has no mail reference: it stands for a promise
        // and not for a mail to answer.
        EXPECT_FALSE(card(row.n)->gmail) << row.n;
        EXPECT_EQ(std::as_const(*card(row.n)).promise->dueDate.has_value(), row.n == 0 || row.n == 3) << row.n;
    }
    // The user's own address makes no card; due words count from the end.
    EXPECT_FALSE(card(2));
    const Calendar calendar = Calendar::current();
    EXPECT_EQ(calendar.dayNumber(*std::as_const(*card(0)).promise->dueDate), calendar.dayNumber(kEnd) + 1);
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, QStringLiteral("promise:recap:") + recap + QStringLiteral(":0"));
    EXPECT_EQ(w.posted[0].body, QStringLiteral("7 things you said you'd do."));

    // The second reading finds its ids taken, so the number of cards stays the same and the one
    // notice from before remains the only one.
    const std::size_t before = coreState(*w.model).loops().size();
    triage::addRecapPromiseCards(*w.model, found, QStringLiteral("Launch sync"), kEnd, recap, attendees, kMe);
    EXPECT_EQ(coreState(*w.model).loops().size(), before);
    EXPECT_EQ(w.posted.size(), 1u);
}

} // namespace
} // namespace brx::meeting_promise_cards
