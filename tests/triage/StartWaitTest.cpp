// Starting a wait on a person: the sentence it answers with, the follow-up
// card it makes or moves, and what it leaves alone (Gmail is a fake on
// 127.0.0.1).

#include "triage/StartWait.h"

#include "capture/QuickAdd.h"
#include "capture/QuickAddLine.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/FollowUps.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/Person.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/MailboxModel.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::start_wait_test {
namespace {

using test::FakeHttpServer;
using test::FakeMail;
using test::str;
using triage::WaitFor;

// This account takes part only in the two-account test below. The other tests run with the
// mailbox's own account.
const QString kSecond = QStringLiteral("me2@firm.example");
const QString kListing = QStringLiteral("/gmail/v1/users/me/messages");
// Her address as the people list has it: the case must not matter.
const Person kDana{QStringLiteral("Dana Scully"), QStringLiteral("Dana@Acme.example"), std::nullopt};

// A test fills the fake mailbox, calls start(), which runs triage::startWait to its end and gives
// back the sentence, and then reads what is left in the model through card() and processed(). The
// mail has to be in the mailbox before start(), since the answer is worked out from what the
// search and the thread hold at that moment.
struct Waits : test::MailboxModel {
    Waits() {
        // The first name is part of the drafted nudge, so the draft expected further down is built
        // with the same "Mo".
        coreState(*model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Mo"); });
    }

    // A day from now, and the wait until its start.
    WaitFor waitIn(int days, const char* words = "Friday") const {
        // The moment and its words are set apart from each other: waitIn(2) is now plus 172800
        // seconds and still says "Friday", whatever weekday that is. The sentence repeats the
        // words, while the card's dates come from the moment.
        const Timestamp by = coreState(*model).exactNow + days * 86400.0;
        return WaitFor{kDana, by, QString::fromUtf8(words)};
    }

    // `hours` is the age of the message, so a larger number means an older one. Each message has
    // the same subject and body; tests that need another subject change it on the returned value.
    static FakeMail mail(const char* id, const char* thread, double hours, QString from, QString to,
                         QStringList labels) {
        FakeMail m;
        m.id = QString::fromUtf8(id);
        m.threadId = QString::fromUtf8(thread);
        m.from = std::move(from);
        m.to = std::move(to);
        m.subject = QStringLiteral("Contract draft");
        m.body = QStringLiteral("Could you look at the contract?");
        m.unixSeconds = hoursAgo(hours);
        m.labels = std::move(labels);
        return m;
    }
    // The default recipient is written in lower case, unlike kDana, so a wait that finds this mail
    // has matched the two without regard to case. It reads the mailbox's owner and so can't be
    // static as its neighbours are.
    FakeMail sent(const char* id, const char* thread, double hours, QString to = QStringLiteral("dana@acme.example")) const {
        return mail(id, thread, hours, owner, std::move(to), {QStringLiteral("SENT")});
    }
    // A third spelling of her address, this time behind a display name. The reply has to be
    // recognised as hers from the address inside the brackets.
    static FakeMail fromDana(const char* id, const char* thread, double hours) {
        return mail(id, thread, hours, QStringLiteral("Dana Scully <DANA@acme.example>"), QStringLiteral("me@firm.example"),
                    {QStringLiteral("INBOX")});
    }

    QString start(const WaitFor& wait) { return test::finish(triage::startWait(*model, wait)); }

    // Dana becomes someone the user deals with, through a card of hers.
    void knowDana() {
        // Quick add offers a wait only on someone the model already knows, and a card with her
        // name and address is enough for that. startWait itself doesn't need it: the tests that
        // call start() leave this out.
        Loop known = test::loop(QStringLiteral("reply:dana"));
        known.counterpart = QStringLiteral("Dana Scully");
        known.counterpartEmail = QStringLiteral("dana@acme.example");
        takeIncomingLoop(*model, known);
    }

    // The id is built from the thread, not from the message, so a second wait on the same thread
    // finds the first card again. The result is null when there is none.
    const Loop* card(const char* thread) const {
        return findLoop(*model, QStringLiteral("followup:") + QString::fromUtf8(thread));
    }
    // The mark belongs to one sent message. It is set for the message the card was made on and not
    // for older ones in the thread.
    bool processed(const char* id) const {
        return sourcesState(*model).processedIDs.contains(QStringLiteral("sent:") + QString::fromUtf8(id));
    }
};

TEST(StartWait, AnswersWithOneSentenceForEachOutcome) {
    // The sentences are compared word for word, so the locale is held fixed while the test runs.
    const test::ScopedLocale english;
    // setUp gets both the world and the wait, because some outcomes depend on the mailbox or the
    // accounts and others on the person alone. `carded` stands for three things at once: the card
    // exists, the message is marked, and the model has one loop more.
    struct Case {
        const char* name;
        std::function<void(Waits&, WaitFor&)> setUp;
        const char* sentence;
        bool carded;
    };
    // The row with "OR in:inbox" matters because the address becomes part of the Gmail query. Text
    // with spaces and operators is answered just like a missing address and never reaches the
    // search.
    const std::vector<Case> cases{
        {"sample data on, even with accounts",
         [](Waits& w, WaitFor&) {
             // This same message sets a wait in the last row, so here it can only be the sample
             // data that stops it.
             w.mailbox.add(w.sent("s1", "t1", 48));
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
         },
         "With sample data on, there's no real email to wait on.", false},
        {"no Google account", [](Waits& w, WaitFor&) { sourcesState(*w.model).setGoogleAccounts({}); },
         "Connect Gmail to wait on an email.", false},
        {"no address", [](Waits&, WaitFor& wait) { wait.person.email.reset(); },
         "Brenvix doesn't have an email address for Dana Scully.", false},
        {"an address that would widen the search",
         [](Waits&, WaitFor& wait) { wait.person.email = QStringLiteral("dana@acme.example OR in:inbox"); },
         "Brenvix doesn't have an email address for Dana Scully.", false},
        {"every search fails",
         [](Waits& w, WaitFor&) {
             // With one account and its search failing, nothing is known about the mail. The
             // answer must therefore speak of Gmail and not claim that there was no email to Dana.
             w.server.on("GET", kListing, FakeHttpServer::Reply::json(500, R"({"error":{"code":500}})"));
         },
         "Couldn't reach Gmail just now. Try again in a moment.", false},
        {"nothing sent to her",
         [](Waits& w, WaitFor&) { w.mailbox.add(w.sent("s1", "t1", 48, "bo@x.example")); },
         "No email to Dana in the last two weeks to wait on.", false},
        {"she answered after the user wrote",
         [](Waits& w, WaitFor&) {
             // Written 48 hours ago and answered 2 hours ago: the reply is the newer of the two,
             // so there is nothing left to wait for.
             w.mailbox.add(w.sent("s1", "t1", 48));
             w.mailbox.add(Waits::fromDana("r1", "t1", 2));
         },
         "Dana already answered.", false},
        {"the wait is set", [](Waits& w, WaitFor&) { w.mailbox.add(w.sent("s1", "t1", 48)); },
         "Waiting on Dana until Friday", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh world, as a card or mark left by one row would change the next
        // one's answer.
        Waits w;
        WaitFor wait = w.waitIn(2);
        c.setUp(w, wait);
        // The count is taken after setUp and before the wait, so the last check also catches a
        // card made under some other id.
        const qsizetype before = qsizetype(coreState(*w.model).loops().size());
        EXPECT_EQ(str(w.start(wait)), c.sentence);
        EXPECT_EQ(w.card("t1") != nullptr, c.carded);
        // A refused wait must leave the message unmarked as well, so that it isn't taken for one
        // already dealt with.
        EXPECT_EQ(w.processed("s1"), c.carded);
        EXPECT_EQ(qsizetype(coreState(*w.model).loops().size()), before + (c.carded ? 1 : 0));
    }
}

// The thread by age is s1 at 72 hours, r0 at 60, s2 at 48, r1 at 40 and r2 at 39. The card must
// rest on s2: r0 came before it, and the two newer ones were not written by Dana herself.
TEST(StartWait, MakesTheCardOnTheUsersNewestOwnMessage) {
    const test::ScopedLocale english;
    Waits w;
    // The search finds s1; the user wrote again in the thread (to the team),
    // and Dana's earlier note, her automatic reply and a bounce answer
    // nothing.
    w.mailbox.add(w.sent("s1", "t1", 72));
    // A real answer, but to s1. Counted against the user's newest message it is too old, so the
    // wait is still allowed.
    w.mailbox.add(Waits::fromDana("r0", "t1", 60));
    w.mailbox.add(w.sent("s2", "t1", 48, QStringLiteral("team@acme.example")));
    // Newer than s2 and from Dana's own address, so by date and sender alone it would count as her
    // answer. Only its subject and header show that it is automatic.
    FakeMail away = Waits::fromDana("r1", "t1", 40);
    away.subject = QStringLiteral("Out of office: Contract draft");
    away.headers = {{QStringLiteral("Auto-Submitted"), QStringLiteral("auto-replied")}};
    w.mailbox.add(away);
    FakeMail bounce = Waits::mail("r2", "t1", 39, QStringLiteral("Mail Delivery Subsystem <mailer-daemon@acme.example>"),
                                  w.owner, {QStringLiteral("INBOX")});
    bounce.subject = QStringLiteral("Delivery Status Notification (Failure)");
    w.mailbox.add(bounce);

    const WaitFor wait = w.waitIn(2);
    EXPECT_EQ(str(w.start(wait)), "Waiting on Dana until Friday");
    // The query holds her address in lower case, looks only at sent mail and goes back 14 days,
    // the two weeks named in the "No email to Dana" sentence. The list has one entry, so one
    // search was made.
    EXPECT_EQ(w.listings(), QStringList{QStringLiteral("in:sent to:dana@acme.example newer_than:14d|1")});

    const Loop* card = w.card("t1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->kind, Loop::Kind::followUp);
    EXPECT_EQ(card->source, Loop::Source::gmail);
    EXPECT_EQ(card->status, Loop::Status::open);
    EXPECT_EQ(card->title, "Contract draft");
    EXPECT_EQ(card->counterpart, "Dana Scully");
    EXPECT_EQ(card->counterpartEmail, "dana@acme.example");
    // The card's date is that of s2, and 48 hours is also where "2 days ago" in `why` comes from.
    // Had s1 been used, it would be 72 hours.
    EXPECT_EQ(card->receivedAt, Timestamp::fromUnixSeconds(double(Waits::hoursAgo(48))));
    EXPECT_EQ(card->draft, FollowUps::bumpDraft(QStringLiteral("Dana Scully"), QStringLiteral("dana@acme.example"),
                                                QStringLiteral("Mo")));
    EXPECT_EQ(card->why, "You asked 2 days ago · no reply yet");
    ASSERT_TRUE(card->gmail.has_value());
    EXPECT_EQ(card->gmail->messageId, "s2");
    // s2 went to the team address, yet the nudge must go to the person being waited on.
    EXPECT_EQ(card->gmail->replyTo, "dana@acme.example");
    EXPECT_EQ(card->gmail->account, w.owner);
    EXPECT_FALSE(card->gmail->copied.has_value());
    EXPECT_EQ(card->askedBy, wait.by);
    EXPECT_EQ(card->askedByWords, "Friday");
    // The card stays away through the day of the wait and comes back at nine on the morning after
    // it, so she has the whole of that day to answer.
    EXPECT_EQ(card->snoozedUntil, nextMorningAtNine(wait.by, Calendar::current()));
    EXPECT_FALSE(card->setAsideForThem.has_value());
    EXPECT_TRUE(w.processed("s2"));
    // The search found s1, but the card was made on s2, so only s2 is marked.
    EXPECT_FALSE(w.processed("s1"));
}

TEST(StartWait, AnOpenCardKeepsItsTextsAndOnlyMovesItsWait) {
    const test::ScopedLocale english;
    Waits w;
    w.mailbox.add(w.sent("s1", "t1", 48));
    // An ASSERT, because the rest of the test changes the card this first wait makes.
    ASSERT_EQ(str(w.start(w.waitIn(2))), "Waiting on Dana until Friday");
    // These stand for edits made between the two waits. The second wait must not write its own
    // draft or title over them, and it must clear setAsideForThem, which is given a value here so
    // that the clearing shows.
    changeLoop(*w.model, QStringLiteral("followup:t1"), [](Loop& card) {
        card.draft = QStringLiteral("My own words");
        card.title = QStringLiteral("Renamed");
        card.setAsideForThem = Timestamp::fromUnixSeconds(1);
    });

    const WaitFor later = w.waitIn(6, "Tuesday");
    EXPECT_EQ(str(w.start(later)), "Waiting on Dana until Tuesday");
    const Loop* card = w.card("t1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->draft, "My own words");
    EXPECT_EQ(card->title, "Renamed");
    EXPECT_EQ(card->askedByWords, "Tuesday");
    // The return date is worked out afresh from the new moment, six days on, and not from the two
    // days of the first wait.
    EXPECT_EQ(card->snoozedUntil, nextMorningAtNine(later.by, Calendar::current()));
    EXPECT_FALSE(card->setAsideForThem.has_value());
}

// Two accounts answer the search each with their own thread (or fail).
struct TwoAccounts : Waits {
    // The second account is added beside the mailbox's own, so a wait now has two accounts to
    // search.
    TwoAccounts() { connect(kSecond); }
    void serve(bool secondFails) {
        // Only the search is answered here; the messages it names are the ones the test puts in
        // the mailbox. The flag is captured by value because the handler runs after serve() has
        // returned.
        server.on("GET", kListing, [secondFails](const FakeHttpServer::Request& r) {
            // Both accounts ask the same path, so the access token in the request is what tells
            // them apart.
            const bool second = r.header("authorization").endsWith(("access:" + kSecond).toUtf8());
            if (second && secondFails)
                return FakeHttpServer::Reply::json(500, R"({"error":{"code":500}})");
            const QJsonObject ref{{"id", second ? "s2" : "s1"}, {"threadId", second ? "t2" : "t1"}};
            return FakeHttpServer::Reply::json(
                200, QJsonDocument(QJsonObject{{"messages", QJsonArray{ref}}}).toJson(QJsonDocument::Compact));
        });
    }
};

TEST(StartWait, TheLaterAccountWinsAndATieOrAFailureKeepsTheOther) {
    const test::ScopedLocale english;
    struct Case {
        const char* name;
        double firstHours, secondHours;
        bool secondFails;
        const char* thread;
    };
    // The numbers are ages, so 48 against 30 means that the second account wrote last. The failing
    // row uses the dates of the first row: t2 would win again, but its search answers 500 and t1
    // is taken instead of the whole wait failing.
    for (const Case& c : {Case{"the second account wrote later", 48, 30, false, "t2"},
                          Case{"the first account wrote later", 30, 48, false, "t1"},
                          Case{"equal dates keep the first account", 48, 48, false, "t1"},
                          Case{"a failing account costs only itself", 48, 30, true, "t1"}}) {
        SCOPED_TRACE(c.name);
        TwoAccounts w;
        w.mailbox.add(w.sent("s1", "t1", c.firstHours));
        w.mailbox.add(Waits::mail("s2", "t2", c.secondHours, kSecond, QStringLiteral("dana@acme.example"),
                                  {QStringLiteral("SENT")}));
        w.serve(c.secondFails);
        EXPECT_EQ(str(w.start(w.waitIn(2))), "Waiting on Dana until Friday");
        const Loop* card = w.card(c.thread);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->gmail->account, QString::fromUtf8(c.thread) == "t2" ? kSecond : w.owner);
        // Both searches may find a thread, but only the winner gets a card.
        EXPECT_EQ(coreState(*w.model).loops().size(), 1u);
    }
}

TEST(StartWait, QuickAddReadsAWaitOnSomeoneKnownAndStartsIt) {
    const test::ScopedLocale english;
    Waits w;
    w.mailbox.add(w.sent("s1", "t1", 48));
    w.knowDana();

    // Sam isn't on any card, so the same wording is kept as something to remember and not turned
    // into a wait.
    EXPECT_TRUE(std::holds_alternative<capture::palette::Remember>(
        *capture::quickAddCommand(*w.model, QStringLiteral("if Sam hasn't replied by Friday"))));
    // A wait is a row of the line, not its command: the row is what runs.
    const std::vector<capture::PaletteItem> rows =
        capture::quickAddRows(*w.model, QStringLiteral("if Dana hasn\u2019t replied by friday"));
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(std::holds_alternative<capture::palette::WaitFor>(rows.front().command));
    // The command of the first row is run as it stands, which takes the line through startWait to
    // a real card.
    const capture::QuietAdd run = test::finish(capture::quickAddQuietly(*w.model, rows.front().command));
    EXPECT_TRUE(run.worked);
    // The line was typed with a curly apostrophe and a small "friday", and the sentence still
    // gives the day as "Friday".
    EXPECT_EQ(run.said, "Waiting on Dana until Friday");
    EXPECT_NE(w.card("t1"), nullptr);
}

// Day words without a digit set the wait's day, and the card comes back at
// 9:00 the morning after it; now is early on Saturday, 9 May 2026.
TEST(StartWait, QuickAddWaitsUntilADayOfWordsWithoutADigit) {
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("America/New_York");
    // Counted from 9 May: "next month" is the same day in June, "in a week" is 16 May and "in a
    // day" is 10 May. The words after "by" come back as they were typed, with a capital first
    // letter.
    const struct {
        const char* line;
        QDate day;
        const char* said;
    } rows[] = {
        {"if Dana hasn't replied by next month", {2026, 6, 9}, "Waiting on Dana until Next month"},
        {"if Dana hasn't replied by in a week", {2026, 5, 16}, "Waiting on Dana until In a week"},
        {"if Dana hasn't replied by in a day", {2026, 5, 10}, "Waiting on Dana until In a day"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        Waits w;
        w.mailbox.add(w.sent("s1", "t1", 48));
        w.knowDana();
        const std::vector<capture::PaletteItem> rows = capture::quickAddRows(*w.model, QString::fromUtf8(row.line));
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(std::holds_alternative<capture::palette::WaitFor>(rows.front().command));
        EXPECT_EQ(test::finish(capture::quickAddQuietly(*w.model, rows.front().command)).said, row.said);
        const Loop* card = w.card("t1");
        ASSERT_NE(card, nullptr);
        // The wait ends at the local start of the day, so it depends on the zone set above. For
        // "in a week" that is 16 May at 0:00, and the card returns on 17 May at 9:00.
        const Timestamp by = Timestamp::fromUnixSeconds(double(row.day.startOfDay().toSecsSinceEpoch()));
        EXPECT_EQ(card->askedBy, by);
        EXPECT_EQ(card->snoozedUntil,
                  Timestamp::fromUnixSeconds(double(QDateTime(row.day.addDays(1), QTime(9, 0)).toSecsSinceEpoch())));
    }
}

} // namespace
} // namespace brx::start_wait_test
