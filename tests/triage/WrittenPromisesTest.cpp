// Promises the user writes in sent mail and in Slack direct messages become
// promise cards; the other person's reply in the thread closes or notes the
// card. Gmail, Slack and the decisions model are fakes on 127.0.0.1.

#include "triage/WrittenPromises.h"

#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"
#include "model/records/SlackIdentity.h"
#include "shell/GoogleSync.h"
#include "slack/SlackOwnMessages.h"
#include "tests/support/Async.h"
#include "tests/support/MailboxModel.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"
#include "triage/PromiseKeeping.h"
#include "triage/PromisesToYou.h"
#include "triage/PromisesWrittenInSlack.h"
#include "triage/SlackOwnMessageChecks.h"
#include "ui/Notifier.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::written_promises_test {
namespace {

using test::FakeHttpServer;
using test::FakeMail;
using test::MailboxModel;
using Reply = FakeHttpServer::Reply;

// The path the fixture's fake model answers on. Each request that reaches it adds one entry to
// Written::inputs, so the size of that list is the number of questions put to the model.
const QString kDecisions = QStringLiteral("/openai/v1/decisions");
const QString kListing = QStringLiteral("/gmail/v1/users/me/messages");
const QString kAna = QStringLiteral("ana@acme.example");
// The same address as kAna with capitals in it. Cards are expected to hold the lower-case form, so
// mail addressed this way also checks that case is evened out.
const QString kAnaFrom = QStringLiteral("Ana Lima <Ana@Acme.example>");
// The Authentication-Results text that makes a reply count as really coming from Ana: the passing
// domain equals the domain of her address. Without it a reply may put a note on a card but not
// close it.
const QString kVouched = QStringLiteral("mx.google.com; dmarc=pass header.from=acme.example");
// An answer the model gives without a probability.
constexpr double kNoProbability = -1;

// Builds a moment from New York wall-clock time, midnight by default. Due days are compared as
// exact timestamps, so a date written with this helper matches only if the code under test also
// takes midnight in that zone.
Timestamp newYork(int year, int month, int day, int hour = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("America/New_York")).toSecsSinceEpoch()));
}

// A mailbox model with a fake decisions endpoint on top. A test sets probability, status or
// whileAnswering, runs a scan or a reply check, then reads inputs and asked to see what the model
// was asked. Zone and locale are pinned because due days and due words depend on them. By default
// every question gets 0.9, which is enough to confirm a promise.
struct Written : MailboxModel {
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale locale;
    // The model's probability for each question asked, by its name and the
    // input; none: no answer of that name; kNoProbability: an answer without
    // one. A status other than 200 fails the request.
    std::function<std::optional<double>(const QString&, const QString&)> probability =
        [](const QString&, const QString&) -> std::optional<double> { return 0.9; };
    // HTTP status of the model's response. It is read when the request is answered, so a test can
    // change it between two scans of one fixture.
    int status = 200;
    // Runs while the model is "thinking", before it answers.
    std::function<void()> whileAnswering;
    // The input text and the question names of each request, in the order they arrived. Both lists
    // are filled before the status is looked at, so failed requests count too.
    std::vector<QString> inputs;
    std::vector<QStringList> asked;

    Written() {
        // The key for the model and the token for Slack have to be in place before a test runs,
        // since the fixture starts with them for both the mail and the Slack road.
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                         {QString(Keychain::slackUserToken), QStringLiteral("xoxp-test")}});
        // The handler captures this fixture, so it sees the current values of probability, status
        // and whileAnswering at each request and not those from construction.
        server.on("POST", kDecisions, [this](const FakeHttpServer::Request& r) {
            const QString input = r.json().value("input").toString();
            inputs.push_back(input);
            QStringList names;
            for (const QJsonValue& q : r.json().value("questions").toArray())
                names.push_back(q.toObject().value("name").toString());
            asked.push_back(names);
            // Runs after the request is recorded and before the answers are worked out, so a
            // change made here lands while the caller is still waiting for its result.
            if (whileAnswering)
                whileAnswering();
            if (status != 200)
                return Reply::json(status, R"({"error":{"message":"no"}})");
            QJsonArray answers;
            for (const QString& name : names) {
                // There are three outcomes for a name. No value leaves the answer out altogether,
                // a negative value gives an answer that lacks its probability, and zero or more is
                // sent as it is. With 0.9 the answer carries "probability": 0.9; with
                // kNoProbability it has just its type and name.
                const std::optional<double> p = probability(name, input);
                if (!p)
                    continue;
                QJsonObject answer{{"type", "predicate"}, {"name", name}};
                if (*p >= 0)
                    answer.insert("probability", *p);
                answers.append(answer);
            }
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
        });
    }

    // Runs one pass over the owner's sent mail to its end. A second call within 900 seconds of the
    // last look lists nothing, so tests that scan twice call later(900) in between or clear
    // writtenPromisesLookedAt.
    void scan() { test::finish(triage::readWrittenPromises(*model, gmail(), owner)); }
    const Loop* card(const QString& id) const { return findLoop(*model, id); }
    // Tells whether a message is finished with, card or no card. The mark is "wrote:" plus the
    // message id, while the card made from the same message has the id "promise:wrote:" plus that
    // id.
    bool processed(const QString& id) const {
        return sourcesState(*model).processedIDs.contains(QStringLiteral("wrote:") + id);
    }
    // Counts back from the model's own clock, so the result moves on after later(). A time stored
    // as hoursAgo(30) equals hoursAgo(30.25) once 900 seconds have passed.
    Timestamp hoursAgo(double hours) const { return coreState(*model).exactNow - hours * 3600; }
};

// The user's mail `hours` ago, to `to`, in `thread`.
FakeMail sent(const QString& id, const QString& thread, const QString& to, const QString& body, double hours,
              const QString& subject = QStringLiteral("Deck")) {
    // Tests that need a mail from Ana start from this one too and then replace the sender, the
    // recipient and the label. What is left unchanged, such as the subject "Deck", stays in it.
    FakeMail mail;
    mail.id = id;
    mail.threadId = thread;
    mail.from = QStringLiteral("Mo <me@firm.example>");
    mail.to = to;
    mail.subject = subject;
    mail.body = body;
    mail.unixSeconds = MailboxModel::hoursAgo(hours);
    mail.labels = {QStringLiteral("SENT")};
    return mail;
}

// Checks the pure helpers without a model: the day and the rank that due words give, and whether
// two wordings mean the same promise.
TEST(WrittenPromises, DueDaysRanksAndSharedWords) {
    const test::ScopedTimeZone zone("America/New_York");
    const test::ScopedLocale locale;
    // Written on Friday, 8 May 2026, in the afternoon.
    const Timestamp friday = newYork(2026, 5, 8, 15);
    // Rank follows the words and not the resulting day. "tomorrow" and "in a day" both give
    // Saturday the 9th here, yet the first ranks 3.2 and the second 2.4. Without due words the
    // rank is 2.0. Working days are counted only for missing words and for "asap"; a day that the
    // words name may fall on a weekend.
    const struct {
        std::optional<QString> due;
        std::optional<Timestamp> date;
        double rank;
    } dues[] = {
        {std::nullopt, newYork(2026, 5, 12), 2.0},                  // two working days: Tuesday
        {QStringLiteral("ASAP"), newYork(2026, 5, 11), 3.2},        // one: Monday
        {QStringLiteral("asap"), newYork(2026, 5, 11), 3.2},
        {QStringLiteral("next sprint"), std::nullopt, 2.4},         // kept as words, no day
        {QStringLiteral("tomorrow"), newYork(2026, 5, 9), 3.2},     // a day the words name
        {QStringLiteral("next month"), newYork(2026, 6, 8), 2.4},   // ... with no digit in them
        {QStringLiteral("in a week"), newYork(2026, 5, 15), 2.4},
        {QStringLiteral("in a day"), newYork(2026, 5, 9), 2.4},
    };
    for (const auto& d : dues) {
        EXPECT_EQ(triage::writtenPromiseDueDate(d.due, friday), d.date) << d.due.value_or("none").toStdString();
        EXPECT_EQ(triage::writtenPromiseRank(d.due), d.rank) << d.due.value_or("none").toStdString();
    }

    // Titles match on the words that carry meaning, without regard to case or punctuation.
    // "contract" is shared in the first row and "deck" in the fourth, while "review the budget"
    // shares nothing with the contract. When the new wording has no such word left, as in "send it
    // Monday", it counts as the same promise.
    const struct {
        const char* title;
        const char* what;
        bool same;
    } words[] = {
        {"Send Ana the contract", "send the contract on Monday", true},
        {"Send Ana the contract", "send it Monday", true}, // nothing left to compare: the same
        {"Send Ana the contract", "review the budget", false},
        {"Send Ana the Deck", "share the deck", true},
        {"Send Ana the deck.", "send the deck", true}, // punctuation parts words: "deck." is "deck"
    };
    for (const auto& w : words)
        EXPECT_EQ(triage::samePromise(QString::fromUtf8(w.title), QString::fromUtf8(w.what)), w.same)
            << w.what;
}

// Pins how far back a scan looks, how many messages it asks for, and when it doesn't list at all.
// An expected listing is the search query, a bar and the maximum number of results.
TEST(WrittenPromises, ScanWindowsAndGate) {
    struct Case {
        const char* name;
        std::function<void(Written&)> setup;
        QStringList listings;
    } const cases[] = {
        {"first scan of the account", [](Written&) {}, {QStringLiteral("in:sent newer_than:7d|50")}},
        {"a few hours after a listing",
         [](Written& w) {
             // Two times are kept per account: when a scan last looked, which gates the next one,
             // and when a listing last succeeded, which sets how far back to search. Three hours
             // is past the gate, and a recent good listing gives the short window of two days with
             // 25 results.
             dayState(*w.model).writtenPromisesLookedAt[w.owner] = w.hoursAgo(3);
             dayState(*w.model).writtenPromisesReadAt[w.owner] = w.hoursAgo(3);
         },
         {QStringLiteral("in:sent newer_than:2d|25")}},
        {"three days without a listing",
         [](Written& w) { dayState(*w.model).writtenPromisesReadAt[w.owner] = w.hoursAgo(72); },
         {QStringLiteral("in:sent newer_than:4d|50")}},
        {"looked 899 seconds ago",
         [](Written& w) {
             // One second short of the gate, so nothing is listed. The next row sits exactly on
             // 900 seconds and goes through, which fixes the comparison as inclusive.
             dayState(*w.model).writtenPromisesLookedAt[w.owner] = coreState(*w.model).exactNow - 899;
         },
         {}},
        {"looked 900 seconds ago",
         [](Written& w) {
             dayState(*w.model).writtenPromisesLookedAt[w.owner] = coreState(*w.model).exactNow - 900;
         },
         {QStringLiteral("in:sent newer_than:7d|50")}},
        {"demo mode",
         [](Written& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         {}},
        {"no consent", [](Written& w) { w.agree(false); }, {}},
    };
    for (const Case& c : cases) {
        // Each row gets its own fixture, because a scan stores times that would change the gate
        // and the window for the row after it.
        Written w;
        c.setup(w);
        w.scan();
        EXPECT_EQ(w.listings(), c.listings) << c.name;
        // The time of the last good listing moves to now when a listing was made. Rows that list
        // nothing skip this check, since for them no new time is expected.
        if (!c.listings.isEmpty()) {
            EXPECT_EQ(dayState(*w.model).writtenPromisesReadAt[w.owner], coreState(*w.model).exactNow)
                << c.name;
        }
    }

    // A failed listing keeps the last good one, so the next scan looks back
    // as far again.
    Written w;
    dayState(*w.model).writtenPromisesReadAt[w.owner] = w.hoursAgo(30);
    // Replaces the working listing with a failing one for both scans below.
    w.server.on("GET", kListing, Reply::json(400, R"({"error":{"code":400}})"));
    w.scan();
    // A failed listing still counts as a look, so without these 900 seconds the second scan would
    // stop at the gate and leave a single listing.
    w.later(900);
    w.scan();
    // Both scans ask for the same window: 30 hours and 30.25 hours each round up to two days, plus
    // one. Had the failed scan moved the last good time, the second would have asked for 2d and
    // mail from the gap could have been missed.
    EXPECT_EQ(w.listings(), QStringList(2, QStringLiteral("in:sent newer_than:3d|50")));
    EXPECT_EQ(dayState(*w.model).writtenPromisesReadAt[w.owner], w.hoursAgo(30 + 0.25));
    EXPECT_EQ(dayState(*w.model).writtenPromisesLookedAt[w.owner], coreState(*w.model).exactNow);
}

// Follows one sent message through the filters, the questions and the finished card. Mail that
// fails a filter costs no request, and sentences are asked about in order until one is confirmed
// or the limit is reached.
TEST(WrittenPromises, ASentMessageMakesOneCardForItsFirstConfirmedPromise) {
    struct Case {
        const char* name;
        FakeMail mail;
        // The model confirms only sentences holding this word.
        QString confirmed = QStringLiteral("deck");
        qsizetype questions;
        bool card;
    };
    // The Sender header names another address than From, which marks mail that someone else sent
    // on the user's behalf. Such promises aren't taken as the user's own, so no question is asked.
    FakeMail delegate = sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 2);
    delegate.headers = {{QStringLiteral("Sender"), QStringLiteral("pa@firm.example")}};
    // A List-Unsubscribe header marks the message as list mail, which is left out before the model
    // is asked.
    FakeMail list = sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 2);
    list.headers = {{QStringLiteral("List-Unsubscribe"), QStringLiteral("<mailto:u@firm.example>")}};
    const std::vector<Case> cases{
        {"a promise to Ana", sent("m1", "t1", kAnaFrom, "Thanks! I'll send you the deck.", 2), "deck", 1, true},
        {"only to own addresses", sent("m1", "t1", "ME@firm.example", "I'll send you the deck.", 2), "deck", 0,
         false},
        {"Ana only in Cc",
         [] {
             // The To line holds just the user's own address and Ana stands in Cc. A person in Cc
             // isn't taken as the one the promise was made to, so the result is the same as for
             // mail to oneself.
             FakeMail m = sent("m1", "t1", "me@firm.example", "I'll send you the deck.", 2);
             m.headers = {{QStringLiteral("Cc"), kAnaFrom}};
             return m;
         }(),
         "deck", 0, false},
        {"sent by an assistant", delegate, "deck", 0, false},
        {"list mail", list, "deck", 0, false},
        {"no promise", sent("m1", "t1", kAnaFrom, "See you at the offsite.", 2), "deck", 0, false},
        {"the second sentence confirmed",
         sent("m1", "t1", kAnaFrom, "I'll call Bo first. I'll send you the deck.", 2), "deck", 2,
         true},
        {"a fourth sentence is never asked",
         sent("m1", "t1", kAnaFrom, "I'll call Bo. I'll ping Cy. I'll email Di. I'll send the deck.", 2),
         "deck", 3, false},
    };
    for (const Case& c : cases) {
        Written w;
        w.mailbox.add(c.mail);
        const QString confirmed = c.confirmed;
        w.probability = [confirmed](const QString&, const QString& input) -> std::optional<double> {
            return input.section(u'\n', 2, 2).contains(confirmed) ? 0.7 : 0.69;
        };
        w.scan();
        EXPECT_EQ(qsizetype(w.inputs.size()), c.questions) << c.name;
        // A message that was filtered out or turned down is marked as well as one that made a
        // card. Without the mark later scans would fetch it and ask about it again for as long as
        // it stays in the window.
        EXPECT_TRUE(w.processed("m1")) << c.name;
        const Loop* card = w.card(QStringLiteral("promise:wrote:m1"));
        ASSERT_EQ(card != nullptr, c.card) << c.name;
        if (card) {
            EXPECT_EQ(card->counterpart, QStringLiteral("Ana Lima")) << c.name;
            EXPECT_EQ(card->counterpartEmail, kAna) << c.name;
            // The "you" of the sentence is replaced by the first name, so "send you the deck"
            // reads as "Ana the deck" in the title. That change is why the promise is expected to
            // be flagged as reworded below.
            EXPECT_TRUE(card->title.contains(QStringLiteral("Ana the deck"))) << card->title.toStdString();
            EXPECT_EQ(card->why, QStringLiteral("From your email “Deck”")) << c.name;
            EXPECT_EQ(card->receivedAt, w.hoursAgo(2)) << c.name;
            EXPECT_EQ(card->rank, 2.0) << c.name;
            ASSERT_TRUE(card->promise) << c.name;
            EXPECT_EQ(card->promise->account, w.owner) << c.name;
            EXPECT_EQ(card->promise->threadId, QStringLiteral("t1")) << c.name;
            EXPECT_EQ(card->promise->reworded, true) << c.name;
            // For a written promise this field holds the time the message was written, the same
            // moment as receivedAt.
            EXPECT_EQ(card->promise->meetingEnd, w.hoursAgo(2)) << c.name;
            EXPECT_EQ(w.inputs.back().section(u'\n', 0, 0), QStringLiteral("The user wrote to Ana Lima about “Deck”:"));
        }
    }
}

// A failed request and an answer that lacks the question are different things. The first is
// counted per message and tried again in later scans; the second is a plain no that finishes the
// message at once.
TEST(WrittenPromises, AFailedRequestCountsAndTheThirdGivesTheMessageUp) {
    // No answers: the scan stops at the first message and counts; the third
    // failure gives the message up and the scan goes on.
    {
        Written w;
        w.mailbox.add(sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 1));
        w.mailbox.add(sent("m2", "t2", kAnaFrom, "I'll send you the budget.", 2));
        w.status = 400;
        // The pause stands in the loop's step, so it also runs after the second failure and the
        // scan that follows the loop is let through the gate. m1 is the newer mail and is read
        // first; as long as it fails, the scan ends there and m2 isn't even fetched.
        for (qint64 failures = 1; failures <= 2; ++failures, w.later(900)) {
            w.scan();
            EXPECT_EQ(dayState(*w.model).writtenPromiseFailures[QStringLiteral("m1")], failures);
            EXPECT_FALSE(w.processed("m1"));
            EXPECT_EQ(w.mailbox.fetches("m2"), 0);
        }
        // The model recovers before the third try. Both messages get their cards in one scan, and
        // the success removes the count for m1.
        w.status = 200;
        w.scan();
        EXPECT_TRUE(w.card(QStringLiteral("promise:wrote:m1")) && w.card(QStringLiteral("promise:wrote:m2")));
        EXPECT_TRUE(dayState(*w.model).writtenPromiseFailures.empty());
        // The same two messages with a model that doesn't recover. The third scan gives up m1,
        // marks it as processed and drops its count, then goes on to m2, whose first failure
        // leaves a count of 1.
        Written gone;
        gone.mailbox.add(sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 1));
        gone.mailbox.add(sent("m2", "t2", kAnaFrom, "I'll send you the budget.", 2));
        gone.status = 400;
        for (int i = 0; i < 3; ++i, gone.later(900))
            gone.scan();
        EXPECT_TRUE(gone.processed("m1"));
        EXPECT_FALSE(gone.card(QStringLiteral("promise:wrote:m1")));
        EXPECT_FALSE(dayState(*gone.model).writtenPromiseFailures.contains(QStringLiteral("m1")));
        EXPECT_EQ(dayState(*gone.model).writtenPromiseFailures[QStringLiteral("m2")], 1);
    }
    // Answers without the question's own read as no: no card, nothing
    // counted, and the next message is read in the same scan.
    Written w;
    w.mailbox.add(sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 1));
    w.mailbox.add(sent("m2", "t2", kAnaFrom, "I'll send you the budget.", 2));
    // The match is case-sensitive, and that matters: both mails have the subject "Deck" in their
    // heading, but only the text of m1 has "deck" in small letters. m1 gets a response without its
    // answer and m2 gets 0.9.
    w.probability = [](const QString&, const QString& input) -> std::optional<double> {
        if (input.contains(QStringLiteral("deck")))
            return std::nullopt;
        return 0.9;
    };
    w.scan();
    EXPECT_TRUE(dayState(*w.model).writtenPromiseFailures.empty());
    EXPECT_TRUE(w.processed("m1"));
    EXPECT_FALSE(w.card(QStringLiteral("promise:wrote:m1")));
    EXPECT_TRUE(w.card(QStringLiteral("promise:wrote:m2")));
}

// ---- Replies

Loop promiseCard(Timestamp received) {
    // An open card shaped like the one a scan makes from message m1 without due words, hence the
    // rank 2.0. Tests add it directly so that they can check replies without reading sent mail
    // first.
    Loop card;
    card.id = QStringLiteral("promise:wrote:m1");
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Send Ana the deck");
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = kAna;
    card.rank = 2.0;
    card.receivedAt = received;
    PromiseRef ref;
    // Replies are matched on the thread and the person and must be newer than the card, so both
    // the time and the thread id have to be filled in.
    ref.meetingEnd = received;
    ref.threadId = QStringLiteral("t1");
    card.promise = ref;
    return card;
}

// A reply that meets every condition for closing the card: Ana's address with different capitals,
// the card's thread, and a vouched sender. Tests spoil one of these at a time.
EmailMessage anasReply(Timestamp at, const QString& body = QStringLiteral("No need any more, we sorted it.")) {
    EmailMessage m;
    m.id = QStringLiteral("r1");
    m.threadId = QStringLiteral("t1");
    m.from = EmailAddress{QStringLiteral("Ana Lima"), QStringLiteral("Ana@Acme.example")};
    m.date = at;
    m.body = body;
    m.authenticationResults = {kVouched};
    return m;
}

// A promise repeated in its own thread changes the card that is already there and makes no second
// one. The old due words move to movedFrom, and the day and the rank are worked out again from the
// new words.
TEST(WrittenPromises, TheSamePromiseAgainInItsThreadMovesTheDueWords) {
    Written w;
    Loop first = promiseCard(w.hoursAgo(5));
    first.title = QStringLiteral("Send Ana the contract");
    first.promise->due = QStringLiteral("by Monday");
    first.promise->dueDate = newYork(2026, 5, 11);
    first.rank = 2.4;
    addLoop(*w.model, first);
    // Names the contract again, so it is the same promise. "ASAP" means one working day after late
    // Friday, which is Monday the 11th: the day stays as it was while the rank goes from 2.4 to
    // 3.2.
    w.mailbox.add(sent("m2", "t1", kAnaFrom, "Sorry, I'll send you the contract ASAP.", 3));
    w.mailbox.add(sent("m3", "t1", kAnaFrom, "And I'll send you the contract.", 2)); // no new words
    w.mailbox.add(sent("m4", "t1", kAnaFrom, "I'll review the budget too.", 1));   // another promise
    w.scan();
    const Loop* card = w.card(first.id);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->promise->movedFrom, QStringLiteral("by Monday"));
    EXPECT_EQ(card->promise->due, QStringLiteral("ASAP"));
    EXPECT_EQ(card->promise->dueDate, newYork(2026, 5, 11)); // written late on Friday
    EXPECT_EQ(card->rank, 3.2);
    EXPECT_FALSE(w.card(QStringLiteral("promise:wrote:m2")));
    EXPECT_FALSE(w.card(QStringLiteral("promise:wrote:m3")));
    EXPECT_TRUE(w.card(QStringLiteral("promise:wrote:m4")));

    // Read again: nothing changes.
    const std::vector<Loop> before = coreState(*w.model).loops();
    // Opens the gate so that the second scan really runs. The whole list is compared, so a due
    // date moved twice or a doubled card would show up.
    dayState(*w.model).writtenPromisesLookedAt.clear();
    w.scan();
    EXPECT_EQ(coreState(*w.model).loops(), before);
}

// Covers the two questions asked about a reply and what is done with the answers. From 0.8 on
// "lets_it_go" the card closes, if the sender is vouched for; otherwise the reply is noted on the
// card. From 0.5 on "asks_more" the result is false, whether the card was closed or noted, because
// the reply still wants an answer.
TEST(WrittenPromises, AReplyClosesNotesOrLeavesTheCard) {
    struct Case {
        const char* name;
        std::optional<double> letsGo;
        std::optional<double> asksMore;
        std::function<void(Written&, Loop&, EmailMessage&)> change;
        bool quiet;
        bool asked;
        bool result;
        enum { open, noted, closed } after;
    };
    // The unchanged setup. The other rows alter the fixture, the card or the reply through the
    // same three arguments, and they do so before the card is added to the model.
    const auto none = [](Written&, Loop&, EmailMessage&) {};
    const std::vector<Case> cases{
        {"lets it go at 0.8", 0.8, 0.49, none, false, true, true, Case::closed},
        {"lets it go and asks more", 0.95, 0.5, none, false, true, false, Case::closed},
        {"0.79 only notes", 0.79, 0.1, none, false, true, true, Case::noted},
        {"asks more at 0.5", 0.1, 0.5, none, false, true, false, Case::noted},
        {"no probabilities", kNoProbability, kNoProbability, none, false, true, true, Case::noted},
        {"sender not vouched for", 0.95, 0.1,
         [](Written&, Loop&, EmailMessage& m) { m.authenticationResults.clear(); }, false, true, true, Case::noted},
        {"no answers", 0.95, 0.1, [](Written& w, Loop&, EmailMessage&) { w.status = 400; }, false, true, true,
         Case::noted},
        {"no answers, quietly", 0.95, 0.1, [](Written& w, Loop&, EmailMessage&) { w.status = 400; }, true, true,
         false, Case::open},
        {"someone else in the thread", 0.95, 0.1,
         [](Written&, Loop&, EmailMessage& m) { m.from.email = QStringLiteral("bo@acme.example"); }, false, false,
         false, Case::open},
        {"a reply older than the card", 0.95, 0.1,
         [](Written& w, Loop&, EmailMessage& m) { m.date = w.hoursAgo(6); }, false, false, false, Case::open},
        {"another thread", 0.95, 0.1, [](Written&, Loop&, EmailMessage& m) { m.threadId = QStringLiteral("t2"); },
         false, false, false, Case::open},
        {"a sample card", 0.95, 0.1, [](Written&, Loop& card, EmailMessage&) { card.isDemo = true; }, false, false,
         false, Case::open},
    };
    for (const Case& c : cases) {
        Written w;
        w.probability = [&c](const QString& name, const QString&) {
            // One value per question name, so a row can set the two independently. With 0.95 and
            // 0.5 the card closes and the result is still false.
            return name == QStringLiteral("lets_it_go") ? c.letsGo : c.asksMore;
        };
        Loop card = promiseCard(w.hoursAgo(5));
        EmailMessage reply = anasReply(w.hoursAgo(1));
        c.change(w, card, reply);
        addLoop(*w.model, card);
        // True means the card has taken the reply up, so it needs no card of its own. With the
        // quiet flag a failed request gives false and leaves the card untouched; without the flag
        // the same failure puts a note on the card and gives true.
        const bool result = test::finish(triage::checkReplyToWrittenPromise(*w.model, reply, c.quiet));
        EXPECT_EQ(result, c.result) << c.name;
        // A row whose request fails with status 400 still counts as asked, since the fake records
        // the input before it refuses. Rows for another person, thread, older reply or sample card
        // must stop before any request.
        EXPECT_EQ(w.inputs.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            // Both questions travel in one request. The test for an empty list is needed because
            // the count check above doesn't end the test when it fails, and front() on an empty
            // list is undefined.
            EXPECT_EQ(w.asked.empty() ? QStringList() : w.asked.front(),
                      (QStringList{QStringLiteral("lets_it_go"), QStringLiteral("asks_more")}))
                << c.name;
        }
        const Loop& now = *w.card(card.id);
        EXPECT_EQ(now.status == Loop::Status::done, c.after == Case::closed) << c.name;
        // A note lifts the card from 2.0 to 3.2. A closed card and an untouched one both keep 2.0,
        // so the rank alone doesn't tell those two apart; the status check above does.
        EXPECT_EQ(now.rank, c.after == Case::noted ? 3.2 : 2.0) << c.name;
        EXPECT_EQ(now.promise->waitingSince.has_value(), c.after == Case::noted) << c.name;
        if (c.after == Case::noted) {
            EXPECT_EQ(now.message, QStringLiteral("No need any more, we sorted it.")) << c.name;
        }
        // A note leaves no entry in the activity list; only a close is logged there. The checks
        // after this point are for closed cards.
        if (c.after != Case::closed) {
            EXPECT_TRUE(listState(*w.model).activity().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(now.resolution, QStringLiteral("Ana doesn't need it now")) << c.name;
        ASSERT_EQ(listState(*w.model).activity().size(), 1u) << c.name;
        EXPECT_EQ(listState(*w.model).activity().back().kind, Activity::Kind::closedOnItsOwn) << c.name;
        ASSERT_TRUE(coreState(*w.model).toast()) << c.name;
        // The toast carries the id of the logged entry, which ties the undo offered there to this
        // very close.
        EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{listState(*w.model).activity().back().id})
            << c.name;
    }
}

// Checks the two ways a close can be overtaken: the user takes it back afterwards, or the user has
// already closed the card by the time the answers arrive.
TEST(WrittenPromises, UndoBringsTheCardBackAndACardClosedMeanwhileClosesOnce) {
    {
        Written w;
        w.probability = [](const QString& name, const QString&) -> std::optional<double> {
            return name == QStringLiteral("lets_it_go") ? 0.9 : 0.1;
        };
        addLoop(*w.model, promiseCard(w.hoursAgo(5)));
        // Taken before the check runs, because undo must bring back the cards exactly as they
        // were, not just reopen one. The log entry of the close has to go as well.
        const std::vector<Loop> before = test::cardsAsStored(*w.model);
        ASSERT_TRUE(test::finish(triage::checkReplyToWrittenPromise(*w.model, anasReply(w.hoursAgo(1)), false)));
        ASSERT_EQ(listState(*w.model).activity().size(), 1u);
        EXPECT_TRUE(test::undoPutsBack(*w.model, before));
        EXPECT_TRUE(listState(*w.model).activity().empty());
    }
    // The user closes the card while the model is answering: neither the
    // close nor the note touches it again.
    for (const double letsGo : {0.9, 0.1}) {
        Written w;
        w.probability = [letsGo](const QString& name, const QString&) -> std::optional<double> {
            return name == QStringLiteral("lets_it_go") ? letsGo : 0.1;
        };
        addLoop(*w.model, promiseCard(w.hoursAgo(5)));
        // The card is open when the question is sent and done when the answer comes back, so its
        // state has to be looked at again after the wait. This close itself logs no activity,
        // which means an entry found below could only come from the reply check.
        w.whileAnswering = [&w] {
            closeLoop(*w.model, QStringLiteral("promise:wrote:m1"), QStringLiteral("Done"), false, false);
        };
        // Still true: the reply belongs to this promise even though there is nothing left to
        // change on the card.
        EXPECT_TRUE(test::finish(triage::checkReplyToWrittenPromise(*w.model, anasReply(w.hoursAgo(1)), false)));
        const Loop& card = *w.card(QStringLiteral("promise:wrote:m1"));
        EXPECT_EQ(card.resolution, QStringLiteral("Done")) << letsGo;
        EXPECT_FALSE(card.promise->waitingSince) << letsGo;
        EXPECT_TRUE(listState(*w.model).activity().empty()) << letsGo;
    }
}

// Fixes the exact text the model gets about a reply and the way a long reply is shortened. The
// card's time plays no part in it, so zero will do.
TEST(WrittenPromises, TheReplyPromptCutsALongReply) {
    const Loop card = promiseCard(Timestamp{0});
    EXPECT_EQ(triage::writtenPromiseReplyPrompt(card, QStringLiteral("Thanks!")),
              QStringLiteral("The user promised Ana Lima: Send Ana the deck\n\nAna Lima's reply in the same thread:\n"
                             "---\nThanks!\n---"));
    // The reply has 3010 characters, 2999 letters and 11 more. The cut leaves just the letters,
    // and the ellipsis follows them directly with no blank in between. Split at line breaks, the
    // text stands at index 4, after the heading, an empty line, the second heading and the dashes.
    const QStringList lines =
        triage::writtenPromiseReplyPrompt(card, QString(2999, u'a') + QStringLiteral(" b and more")).split(u'\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[4], QString(2999, u'a') + QStringLiteral("…"));
}

// When a promise is found after the answers to it have already come in, the scan goes back for
// them. It finds them in two places, the list of left-out mail and an open reply card, and takes
// up those in the thread that are newer than the promise.
TEST(WrittenPromises, ANewCardCatchesUpOnRepliesThatCameBefore) {
    Written w;
    // Ana only thanks the user: each reply is noted and taken up.
    w.probability = [](const QString& name, const QString&) -> std::optional<double> {
        return name == QStringLiteral("promised_in_writing") ? 0.9 : 0.1;
    };
    // The times decide what is taken up: the promise is 5 hours old, r0 came an hour before it,
    // and r1 and r2 came 3 and 2 hours ago.
    w.mailbox.add(sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 5));
    FakeMail early = sent("r0", "t1", kAnaFrom, "Before.", 6);
    FakeMail left = sent("r1", "t1", kAnaFrom, "Thanks, looking forward.", 3);
    FakeMail carded = sent("r2", "t1", kAnaFrom, "Great, thanks.", 2);
    // Goes through pointers so that the three variables themselves change, not copies. The entries
    // built below read the thread and the time from the same variables.
    for (FakeMail* m : {&early, &left, &carded}) {
        m->from = kAnaFrom;
        m->to = w.owner;
        m->labels = {QStringLiteral("INBOX")};
        m->headers = {{QStringLiteral("Authentication-Results"), kVouched}};
        w.mailbox.add(*m);
    }
    const auto leftOut = [&](const QString& id, const FakeMail& m, LeftOut::Reason reason) {
        LeftOut e;
        e.id = id;
        e.threadId = m.threadId;
        e.account = w.owner;
        e.email = kAna;
        e.at = Timestamp::fromUnixSeconds(double(m.unixSeconds));
        e.reason = reason;
        return e;
    };
    // r1 is listed twice with different reasons and must be fetched once. The last entry has an id
    // with a path in it, which must not be turned into a request.
    sourcesState(*w.model).setLeftOut(
        {leftOut("r1", left, LeftOut::Reason::noReply), leftOut("r0", early, LeftOut::Reason::noReply),
         leftOut("r1", left, LeftOut::Reason::bulk), leftOut("../r1", left, LeftOut::Reason::noReply)});
    Loop reply;
    reply.id = QStringLiteral("gmail:t1");
    reply.source = Loop::Source::gmail;
    reply.kind = Loop::Kind::reply;
    reply.status = Loop::Status::open;
    reply.counterpart = QStringLiteral("Ana Lima");
    // Written in capitals on purpose, as the person on the reply card must be matched to the
    // promise without regard to case.
    reply.counterpartEmail = QStringLiteral("ANA@acme.example");
    reply.receivedAt = Timestamp::fromUnixSeconds(double(carded.unixSeconds));
    reply.gmail = GmailRef{};
    reply.gmail->threadId = QStringLiteral("t1");
    reply.gmail->messageId = QStringLiteral("r2");
    addLoop(*w.model, reply);

    w.scan();
    // r0 is older than the promise and so can't be an answer to it; its time in the entry is
    // enough to skip it without a fetch.
    EXPECT_EQ(w.mailbox.fetches("r0"), 0);
    EXPECT_EQ(w.mailbox.fetches("r1"), 1);
    // Every entry of a taken-up message goes, whatever its reason; the
    // refused id stays, unread.
    ASSERT_EQ(sourcesState(*w.model).leftOut().size(), 2u);
    EXPECT_EQ(sourcesState(*w.model).leftOut()[0].id, QStringLiteral("r0"));
    EXPECT_EQ(sourcesState(*w.model).leftOut()[1].id, QStringLiteral("../r1"));
    // The reply card gives way to the promise card that now holds its message. This close is
    // logged as one the app made by itself, but it shows no toast.
    const Loop& closed = *w.card(reply.id);
    EXPECT_EQ(closed.status, Loop::Status::done);
    EXPECT_EQ(closed.resolution, QStringLiteral("With your promise to Ana"));
    EXPECT_FALSE(coreState(*w.model).toast());
    ASSERT_EQ(listState(*w.model).activity().size(), 1u);
    EXPECT_EQ(listState(*w.model).activity().back().kind, Activity::Kind::closedOnItsOwn);
    const Loop& promise = *w.card(QStringLiteral("promise:wrote:m1"));
    // After both replies the card waits since the later one, r2, whose time is that of the reply
    // card. An earlier reply must not set this back.
    EXPECT_EQ(promise.promise->waitingSince, closed.receivedAt);
    EXPECT_EQ(promise.rank, 3.2);
}

// Runs the whole account sync and not the single steps, to show that it calls both the scan of
// sent mail and the check of incoming replies.
TEST(WrittenPromises, TheSyncPassReadsSentMailAndHandsRepliesToTheCard) {
    Written w;
    // Stands in for the system's notifications, so a sync in a test doesn't show any.
    listState(*w.model).notifier->deliver = [](const Notifier::Notification&) {};
    w.probability = [](const QString& name, const QString&) -> std::optional<double> {
        return name == QStringLiteral("promised_in_writing") ? 0.9 : 0.1;
    };
    const std::shared_ptr<GoogleAuth> auth = sourcesState(*w.model).googleAccounts().front().auth;
    w.mailbox.add(sent("m1", "t1", kAnaFrom, "I'll send you the deck.", 5));
    test::finish(google::syncGoogleAccount(*w.model, auth));
    ASSERT_TRUE(w.card(QStringLiteral("promise:wrote:m1")));

    FakeMail thanks = sent("r1", "t1", w.owner, "Thanks, that helps!", 1);
    thanks.from = kAnaFrom;
    thanks.labels = {QStringLiteral("INBOX")};
    w.mailbox.add(thanks);
    // One minute is far below the 900 seconds that the scan of sent mail waits for, so the change
    // to the card in the second pass comes from the new mail in the inbox. That mail has no
    // authentication result, which is enough for a note.
    w.later(60);
    test::finish(google::syncGoogleAccount(*w.model, auth));
    const Loop& card = *w.card(QStringLiteral("promise:wrote:m1"));
    EXPECT_EQ(card.promise->waitingSince, Timestamp::fromUnixSeconds(double(thanks.unixSeconds)));
    EXPECT_EQ(card.rank, 3.2);
    // The reply was taken up by the promise, so the sync must not make a reply card for the same
    // thread.
    EXPECT_FALSE(w.card(QStringLiteral("gmail:t1")));
}

// ---- From the sent mail to the kept promise

// The road of a written promise: the sync pass reads the user's sent mail,
// the promise becomes a card due on the day it names, and the user's later
// mail to the person that keeps it closes the card, with undo.
TEST(WrittenPromises, ASentPromiseBecomesACardAndALaterMailKeepsIt) {
    Written w;
    listState(*w.model).notifier->deliver = [](const Notifier::Notification&) {};
    // The question about keeping a promise is answered by content: the later mail with the deck
    // gets 0.9 and other text gets 0.1. This way the promise itself can't pass for its own
    // fulfilment.
    w.probability = [](const QString& name, const QString& input) -> std::optional<double> {
        if (name == QStringLiteral("promised_in_writing"))
            return 0.9;
        if (name == QStringLiteral("keeps_promise"))
            return input.contains(QStringLiteral("Here is the deck")) ? 0.9 : 0.1;
        return 0.1;
    };
    const std::shared_ptr<GoogleAuth> auth = sourcesState(*w.model).googleAccounts().front().auth;
    // Written on Wednesday 6 May 2026 in the afternoon; now is early Saturday.
    FakeMail promise = sent("m1", "t1", kAnaFrom, "Good talk today. I'll send the deck by Friday.", 60);
    w.mailbox.add(promise);
    test::finish(google::syncGoogleAccount(*w.model, auth));

    const Loop* card = w.card(QStringLiteral("promise:wrote:m1"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->status, Loop::Status::open);
    EXPECT_EQ(card->counterpartEmail, kAna);
    EXPECT_EQ(card->rank, 2.4);
    ASSERT_TRUE(card->promise);
    // The due words are kept without the "by". Counted from Wednesday, "Friday" is the 8th, two
    // days later, and a named weekday ranks 2.4.
    EXPECT_EQ(card->promise->due, QStringLiteral("Friday"));
    EXPECT_EQ(card->promise->dueDate, newYork(2026, 5, 8));
    EXPECT_TRUE(w.processed(QStringLiteral("m1")));

    // Friday evening the user sends Ana the deck.
    w.mailbox.add(sent("m2", "t1", kAnaFrom, "Here is the deck, as promised.", 8));
    // Stored between the two steps, so the undo at the end has to lead back to the open card with
    // its due day and not to an empty list.
    const std::vector<Loop> before = test::cardsAsStored(*w.model);
    test::finish(triage::checkKeptByMail(*w.model, w.gmail(), w.owner));
    // Looked up afresh, because a pointer taken before the model changed need not be valid any
    // longer.
    const Loop& kept = *w.card(QStringLiteral("promise:wrote:m1"));
    EXPECT_EQ(kept.status, Loop::Status::done);
    EXPECT_EQ(kept.resolution, QStringLiteral("Kept by email"));
    ASSERT_TRUE(coreState(*w.model).toast());
    ASSERT_EQ(listState(*w.model).activity().size(), 1u);
    EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{listState(*w.model).activity().back().id});
    EXPECT_TRUE(test::undoPutsBack(*w.model, before));
    EXPECT_TRUE(listState(*w.model).activity().empty());
}

// ---- Slack

struct SlackCase {
    // One Slack row: a change to an otherwise good message, the number of requests it should lead
    // to, and whether a card is made.
    const char* name;
    std::function<void(SlackMessageEvent&)> change;
    qsizetype questions;
    bool card;
};

// Slack gives the time of a message as text, seconds with a fraction. In New York this one is
// 00:13:20 on Saturday, 9 May 2026, the day from which the due words in the last test are counted.
const QString kSlackTs = QStringLiteral("1778300000.000100");

// Slack connected as UME, with a direct conversation D1 with Dana.
void withSlack(Written& w) {
    // Messages by this user id count as the user's own. The partner of a direct conversation is
    // looked up by channel, so a channel missing from this table, like D9 below, has nobody to
    // promise to and no question is asked.
    sourcesState(*w.model).slackIdentity = SlackIdentity{QStringLiteral("UME"), QStringLiteral("T1"), {}};
    sourcesState(*w.model).slackDMPartners[QStringLiteral("D1")] = QStringLiteral("UDANA");
    sourcesState(*w.model).slackNames[QStringLiteral("UDANA")] = QStringLiteral("Dana Reyes");
    // Needed for the mention of Bo in the message text: with the name known, the model reads "@Bo
    // Chen" and not the raw id.
    sourcesState(*w.model).slackNames[QStringLiteral("UBO")] = QStringLiteral("Bo Chen");
    sourcesState(*w.model).slackEmails[QStringLiteral("UDANA")] = QStringLiteral("Dana@Acme.example");
}

// The user's direct message to Dana.
SlackMessageEvent toDana(const QString& text) {
    // The event meets every condition for being read: the user as author, a direct conversation,
    // no subtype, and a channel whose partner is known.
    SlackMessageEvent e;
    e.channel = QStringLiteral("D1");
    e.channelType = QStringLiteral("im");
    e.user = QStringLiteral("UME");
    e.text = text;
    e.ts = kSlackTs;
    return e;
}

// Slack messages come in one at a time and not through a scan. The filters are author, kind of
// conversation, subtype and partner, and at most two sentences are asked about, against three in a
// mail. In the row with three promises the deck comes third, so it costs two questions and makes
// no card.
TEST(WrittenPromises, AUserDirectMessageMakesAPromiseCard) {
    const QString ts = kSlackTs;
    const auto none = [](SlackMessageEvent&) {};
    const std::vector<SlackCase> cases{
        {"a direct message", none, 1, true},
        {"a file shared with it", [](SlackMessageEvent& e) { e.subtype = QStringLiteral("file_share"); }, 1, true},
        {"an edit", [](SlackMessageEvent& e) { e.subtype = QStringLiteral("message_changed"); }, 0, false},
        {"a group message", [](SlackMessageEvent& e) { e.channelType = QStringLiteral("mpim"); }, 0, false},
        {"a channel", [](SlackMessageEvent& e) { e.channelType = QStringLiteral("channel"); }, 0, false},
        {"written by Dana", [](SlackMessageEvent& e) { e.user = QStringLiteral("UDANA"); }, 0, false},
        {"a partner Slack can't tell", [](SlackMessageEvent& e) { e.channel = QStringLiteral("D9"); }, 0, false},
        {"three promises", [](SlackMessageEvent& e) { e.text = QStringLiteral("I'll ping Cy. I'll call Bo. I'll send <@UBO> the deck."); }, 2, false},
        {"a time stamp that is no number", [](SlackMessageEvent& e) { e.ts = QStringLiteral("1e9"); }, 1, true},
    };
    for (const SlackCase& c : cases) {
        Written w;
        // Case plays no part here, as the Slack heading has no subject. What counts is whether the
        // text asked about has come to the deck yet.
        w.probability = [](const QString&, const QString& input) -> std::optional<double> {
            return input.contains(QStringLiteral("deck")) ? 0.9 : 0.1;
        };
        withSlack(w);
        SlackMessageEvent e = toDana(QStringLiteral("Sure. I'll send <@UBO> the deck."));
        c.change(e);
        // The user's own messages reach it through the checks after them.
        test::finish(slack::afterOwnSlackMessage(*w.model, e));
        EXPECT_EQ(qsizetype(w.inputs.size()), c.questions) << c.name;
        // The id is built from the channel and the time stamp as they were received, even when the
        // stamp can't be read as a time. That is how the same event is recognised when it comes
        // again.
        const QString id = QStringLiteral("promise:slack:") + e.channel + u':' + e.ts;
        ASSERT_EQ(w.card(id) != nullptr, c.card) << c.name;
        if (!c.card)
            continue;
        EXPECT_EQ(test::str(w.inputs.front()), "The user wrote to Dana Reyes:\n---\nSure. I'll send @Bo Chen the deck.\n---")
            << c.name;
        // The same event again makes no second card and asks nothing.
        test::finish(slack::afterOwnSlackMessage(*w.model, e));
        // The count must stay the same: a repeated event is recognised before the model is asked,
        // not just when the card would be added.
        EXPECT_EQ(qsizetype(w.inputs.size()), c.questions) << c.name;
        EXPECT_EQ(
            std::ranges::count_if(coreState(*w.model).loops(), [&](const Loop& l) { return l.id == id; }), 1)
            << c.name;
        const Loop* card = w.card(id);
        EXPECT_EQ(card->source, Loop::Source::slack) << c.name;
        EXPECT_EQ(card->counterpart, QStringLiteral("Dana Reyes")) << c.name;
        EXPECT_EQ(card->counterpartEmail, QStringLiteral("dana@acme.example")) << c.name;
        EXPECT_EQ(card->why, QStringLiteral("From your Slack message")) << c.name;
        EXPECT_EQ(card->rank, 2.0) << c.name;
        // A normal stamp gives the time of the message, with ".000100" as 0.0001 seconds. "1e9"
        // would pass for a number in a general parser but isn't accepted as a stamp, so the card
        // takes the current time instead.
        const Timestamp at =
            e.ts == ts ? Timestamp::fromUnixSeconds(1778300000.0001) : coreState(*w.model).exactNow;
        EXPECT_EQ(card->receivedAt, at) << c.name;
        ASSERT_TRUE(card->promise) << c.name;
        EXPECT_EQ(card->promise->meetingEnd, at) << c.name;
        EXPECT_EQ(card->promise->reworded, true) << c.name;
        // None of the references to mail or to a Slack item are set, so nothing that looks for a
        // card by account or thread will find this one.
        EXPECT_FALSE(card->promise->account || card->promise->threadId || card->gmail || card->slack) << c.name;
    }
}

// A failed request counts as no promise in that sentence: the next is asked.
TEST(WrittenPromises, ASlackSentenceWithoutAnswersPassesToTheNext) {
    // Unlike the scan of sent mail, this road doesn't stop at a failure and keeps no count. Both
    // sentences are asked about, both requests fail, and no card is made.
    Written w;
    withSlack(w);
    w.status = 400;
    test::finish(slack::afterOwnSlackMessage(*w.model, toDana(QStringLiteral("I'll ping Cy. I'll send Bo the deck."))));
    EXPECT_EQ(w.inputs.size(), 2U);
    EXPECT_FALSE(std::ranges::any_of(coreState(*w.model).loops(), [](const Loop& l) { return l.kind == Loop::Kind::promise; }));
}

// Due words without a digit give the card its due day, in sent mail and in
// Slack alike; both were written early on Saturday, 9 May 2026.
TEST(WrittenPromises, DueWordsWithoutADigitGiveTheCardsDueDay) {
    // Counted from Saturday the 9th: a month on is 9 June, a week on is the 16th and a day on is
    // Sunday the 10th. Weekends aren't skipped when the words give the span themselves.
    const struct {
        const char* text;
        const char* due;
        Timestamp day;
    } rows[] = {
        {"Thanks! I'll send you the deck next month.", "next month", newYork(2026, 6, 9)},
        {"I'll send you the deck in a week.", "in a week", newYork(2026, 5, 16)},
        {"I'll send you the deck in a day.", "in a day", newYork(2026, 5, 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        // Mail and Slack each get a fixture of their own, so each card comes from its own road and
        // the two messages can't be taken for one promise.
        Written mail;
        mail.mailbox.add(sent("m1", "t1", kAnaFrom, text, 2));
        mail.scan();
        Written slack;
        withSlack(slack);
        test::finish(slack::afterOwnSlackMessage(*slack.model, toDana(text)));
        // Both cards go through the same checks, so due words that were read differently on the
        // two roads would fail here. Their ids differ in the prefix: "wrote" for mail, "slack"
        // with channel and stamp for Slack.
        for (const Loop* card : {mail.card(QStringLiteral("promise:wrote:m1")),
                                 slack.card(QStringLiteral("promise:slack:D1:") + kSlackTs)}) {
            ASSERT_TRUE(card && card->promise);
            EXPECT_EQ(card->promise->due, QString::fromUtf8(row.due));
            EXPECT_EQ(card->promise->dueDate, row.day);
            EXPECT_EQ(card->rank, 2.4);
        }
    }
}

} // namespace
} // namespace brx::written_promises_test
