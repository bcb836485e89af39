// The user's own to-dos close when a confirmation mail they received shows
// them done. The decisions model and Gmail are fakes on 127.0.0.1; every
// search is recorded with its decoded query.

#include "triage/OwnPromises.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/EmailMessage.h"

#include "model/ListState.h"
#include "model/SyncState.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/Undone.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::own_promises_test {
namespace {

// The account whose inbox is checked. `received` addresses its mails here, and the expected query
// excludes what this account itself sent.
const QString kMe = QStringLiteral("me@firm.example");
// A whole second, so the ages below can be written as exact offsets from it.
const Timestamp kNow = Timestamp::fromUnixSeconds(1'800'000'000);
// Both verdicts name air.example, the domain of the From address that `received` uses, so sender
// and verdict agree.
const QString kVouched = QStringLiteral("mx.google.com; dkim=pass header.i=@air.example; dmarc=pass header.from=air.example");

// An own to-do made `made`.
Loop todo(const QString& id, const QString& title, Timestamp made) {
    // Starts from the shared promise card and turns it into a to-do for the user: `forMe` has to
    // be true, since CheckableOwnTodos shows that both false and unset rule a card out.
    Loop card = test::promiseMadeAt(id, title, made);
    card.source = Loop::Source::added;
    card.promise->forMe = true;
    return card;
}

// A mail world in which one set of fields steers every answer. The callbacks read those fields
// when they are called, so a test can set `choice` or `status` after construction. They also
// capture `this`, so a world must stay where it was built.
struct OwnWorld : test::DecisionsMailWorld {
    // The "done_todo" answer: its choice and confidence (none: left out);
    // without it the model answers another question.
    std::optional<QString> choice = QStringLiteral("none");
    std::optional<double> confidence = 0.9;
    bool withoutTheAnswer = false;
    // Ids the search returns, in the order the mails were received, which is also the order a pass
    // takes them in.
    QStringList listed;

    OwnWorld() : DecisionsMailWorld(kMe, kNow) {
        answers = [this] {
            QJsonObject answer{{"type", "choice"}, {"name", withoutTheAnswer ? "other" : "done_todo"}};
            // An unset field is left out of the JSON altogether instead of being sent as null,
            // which is how a case gets an answer with no choice or no confidence.
            if (choice)
                answer.insert("choice", *choice);
            if (confidence)
                answer.insert("confidence", *confidence);
            return QJsonArray{answer};
        };
        // The query is ignored: every search finds all the mail received so far, including mail
        // already judged. Skipping judged mail is therefore up to the code under test, and what
        // the query says is checked as text.
        found = [this](const QString&) { return listed; };
    }

    // A confirmation received `at`, vouched for by Gmail unless told.
    void received(const QString& id, Timestamp at, bool vouched = true) {
        // The thread id is derived from the mail id ("m1" becomes "t-m1"), so no two mails with
        // different ids share a thread.
        test::FakeMail mail{id, QStringLiteral("t-") + id, QStringLiteral("Sky Air <tickets@air.example>"), kMe,
                            QStringLiteral("Your booking is confirmed"), QStringLiteral("Flight AB12 is booked."),
                            qint64(at.unixSeconds()), {QStringLiteral("INBOX")}, {}, QStringLiteral("text/plain")};
        // An unvouched mail has no Authentication-Results header at all, not one with a failing
        // verdict.
        if (vouched)
            mail.headers.append({QStringLiteral("Authentication-Results"), kVouched});
        // Both steps are needed: the mailbox serves the mail when it is fetched, and `listed`
        // makes the search find it.
        mailbox.add(mail);
        listed.push_back(id);
    }
    void check() { test::finish(triage::checkOwnTodosByMail(*model, gmail(), kMe)); }
};

TEST(OwnPromises, QueryInputAndQuestion) {
    // The time ends in .9 but the query says 1700000000: the fraction is dropped, not rounded up
    // to the next second.
    EXPECT_EQ(triage::ownTodoConfirmationQuery(Timestamp::fromUnixSeconds(1'700'000'000.9)),
              QStringLiteral("after:1700000000 -from:me -category:promotions -category:social -category:forums "
                             "subject:(confirmed OR confirmation OR receipt OR booked OR booking OR reservation OR "
                             "order OR paid OR payment OR renewed OR renewal OR registered OR registration OR "
                             "scheduled OR appointment OR submitted OR itinerary OR ticket OR approved OR completed)"));

    // The second title is 281 characters, one more than a choice description holds. The decision
    // input below still carries it whole.
    std::vector<Loop> todos{todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow),
                            todo(QStringLiteral("b"), QString(281, u'x'), kNow)};
    // The due text shows up in the decision input as "(by Friday)" but not in the choice
    // description.
    todos[0].promise->due = QStringLiteral("Friday");
    EmailMessage mail;
    // With an empty name the input falls back to the address. Once a name is set further down, it
    // takes the address's place.
    mail.from = EmailAddress{QString(), QStringLiteral("tickets@air.example")};
    mail.subject = QStringLiteral("Booked");
    mail.snippet = QStringLiteral("Your flight is booked.");
    EXPECT_EQ(triage::ownTodoDecisionInput(todos, mail),
              QStringLiteral("The user's own to-dos:\n1. Book the flights (by Friday)\n2. ") + QString(281, u'x') +
                  QStringLiteral("\n\nAn email they received from tickets@air.example:\nSubject: Booked\n---\n"
                                 "Your flight is booked.\n---"));
    mail.from.name = QStringLiteral("Sky Air");
    // The body now replaces the snippet. It is 1999 + 1 + 10 = 2010 characters long and comes out
    // as the 1999 y's and an ellipsis: the z's are cut off, and the space before them goes too.
    mail.body = QString(1999, u'y') + QStringLiteral(" ") + QString(10, u'z');
    EXPECT_TRUE(triage::ownTodoDecisionInput(todos, mail)
                    .endsWith(QStringLiteral("from Sky Air:\nSubject: Booked\n---\n") + QString(1999, u'y') +
                              QStringLiteral("…\n---")));

    const DecisionsClient::Question question = triage::ownTodoDoneQuestion(todos);
    EXPECT_EQ(question.type, QStringLiteral("choice"));
    EXPECT_EQ(question.name, QStringLiteral("done_todo"));
    EXPECT_FALSE(question.levels.has_value());
    ASSERT_TRUE(question.choices.has_value());
    EXPECT_EQ(*question.choices, (std::vector<DecisionsClient::Choice>{
                                     {QStringLiteral("1"), QStringLiteral("Book the flights")},
                                     {QStringLiteral("2"), QString(280, u'x') + QStringLiteral("…")},
                                     {QStringLiteral("none"), QStringLiteral("None of them")},
                                 }));
}

TEST(OwnPromises, CheckableOwnTodos) {
    struct Case {
        const char* name;
        // Turns the plain to-do into the case's variant; null leaves it as it is.
        std::function<void(Loop&)> change;
        bool checkable;
    } const cases[] = {
        {"an own to-do", nullptr, true},
        {"for someone else", [](Loop& l) { l.promise->forMe = false; }, false},
        {"not marked either way", [](Loop& l) { l.promise->forMe.reset(); }, false},
        {"no promise record", [](Loop& l) { l.promise = std::nullopt; }, false},
        {"done", [](Loop& l) { l.status = Loop::Status::done; }, false},
        {"a demo card", [](Loop& l) { l.isDemo = true; }, false},
        {"an update card", [](Loop& l) { l.id = QStringLiteral("update:1"); }, false},
        {"from a connector", [](Loop& l) { l.connector = ConnectorRef{}; }, false},
        {"repeating, put off", [](Loop& l) {
             l.promise->repeats = QStringLiteral("weekly");
             // One second ahead still counts as put off. In the next case `snoozedUntil` equals
             // the current time, and the card is checkable again. A one-off to-do stays checkable
             // even when put off for a whole day.
             l.snoozedUntil = kNow + 1;
         }, false},
        {"repeating, its time come", [](Loop& l) {
             l.promise->repeats = QStringLiteral("weekly");
             l.snoozedUntil = kNow;
         }, true},
        {"one-off, put off", [](Loop& l) { l.snoozedUntil = kNow + 86400; }, true},
    };
    // The cards are passed in directly and not added to the model, so one world can serve all the
    // cases.
    OwnWorld w;
    for (const Case& c : cases) {
        Loop card = todo(QStringLiteral("a"), QStringLiteral("Pay the bill"), kNow - 60);
        // Calling an empty std::function would throw, so the unchanged case has to be skipped
        // here.
        if (c.change)
            c.change(card);
        EXPECT_EQ(triage::isCheckableOwnTodo(*w.model, card), c.checkable) << c.name;
    }
}

TEST(OwnPromises, AChoiceClosesTheCandidateItNumbers) {
    struct Case {
        const char* name;
        std::optional<QString> choice;
        std::optional<double> confidence;
        // The index (newest first) of the to-do closed.
        std::optional<int> closed;
    } const cases[] = {
        {"3 at 0.7", QStringLiteral("3"), 0.7, 2},
        {"+3 at 0.7", QStringLiteral("+3"), 0.7, 2},
        {"3 at 0.69", QStringLiteral("3"), 0.69, std::nullopt},
        {"3 without a confidence", QStringLiteral("3"), std::nullopt, std::nullopt},
        {"11, the last offered", QStringLiteral("11"), 0.9, 10},
        {"0", QStringLiteral("0"), 0.9, std::nullopt},
        {"12 of 11 offered", QStringLiteral("12"), 0.9, std::nullopt},
        {"none", QStringLiteral("none"), 0.9, std::nullopt},
        {"3 with words", QStringLiteral("3."), 0.9, std::nullopt},
        {"no choice", std::nullopt, 0.9, std::nullopt},
    };
    // Each case gets a new world, because closed cards, the toast, the history and the list of
    // judged mails would otherwise carry over.
    for (const Case& c : cases) {
        OwnWorld w;
        w.choice = c.choice;
        w.confidence = c.confidence;
        // Twelve to-dos, made a minute apart in list order; "t11" is the
        // newest.
        for (int i = 0; i < 12; ++i)
            addLoop(*w.model, todo(QStringLiteral("t%1").arg(i), QStringLiteral("To-do %1").arg(i),
                                   kNow - 7200 + 60 * i));
        // Newer than all twelve to-dos (the newest, t11, was made at kNow - 6540), so age rules
        // none of them out and the limit of eleven is what drops t0.
        w.received(QStringLiteral("m1"), kNow - 60);
        // Taken before the check, so that the undo at the end can be compared with the cards as
        // they were.
        const std::vector<Loop> before = test::cardsAsStored(*w.model);
        w.check();
        // The search reaches back to kNow - 7200, when t0 was made, even though t0 is not among
        // the eleven offered.
        EXPECT_EQ(w.queries, (std::vector<QString>{triage::ownTodoConfirmationQuery(kNow - 7200) + " #10"})) << c.name;
        // Asserted, not expected, because the lines below index into the first question.
        ASSERT_EQ(w.asked.size(), 1u) << c.name;
        // The eleven newest, numbered newest first, then "none".
        const QJsonArray choices = w.asked[0].value("questions").toArray().at(0).toObject().value("choices").toArray();
        // Eleven to-dos plus "none".
        ASSERT_EQ(choices.size(), 12) << c.name;
        EXPECT_EQ(choices.at(0).toObject().value("description").toString(), QStringLiteral("To-do 11")) << c.name;
        EXPECT_EQ(choices.at(10).toObject().value("description").toString(), QStringLiteral("To-do 1")) << c.name;
        EXPECT_TRUE(w.input(0).contains(QStringLiteral("\n1. To-do 11\n"))) << c.name;
        // Judged, whatever the answer.
        EXPECT_TRUE(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("mine|m1"))) << c.name;
        for (int i = 0; i < 12; ++i) {
            const QString id = QStringLiteral("t%1").arg(i);
            // Candidates are numbered from 1, newest first, while ids count up from the oldest.
            // Choice "3" is index 2, which is t9 (11 - 2). Checking all twelve ids also shows that
            // no other to-do was closed.
            EXPECT_EQ(w.closed(id), c.closed && 11 - *c.closed == i) << c.name << " " << id.toStdString();
        }
        if (!c.closed)
            continue;
        const Loop& done = w.card(QStringLiteral("t%1").arg(11 - *c.closed));
        EXPECT_EQ(done.resolution, QStringLiteral("Confirmed by email")) << c.name;
        // Marks the close as a judgment, not something the user did.
        EXPECT_EQ(done.closedByJudgment, true) << c.name;
        ASSERT_TRUE(coreState(*w.model).toast().has_value()) << c.name;
        EXPECT_EQ(coreState(*w.model).toast()->text, QStringLiteral("Looks done: ") + done.title) << c.name;
        ASSERT_EQ(listState(*w.model).activity().size(), 1u) << c.name;
        // The toast refers to the history entry written by this close. After the undo below, that
        // entry is gone as well.
        EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{listState(*w.model).activity().back().id})
            << c.name;
        // Has to come after the checks on the closed card, since it puts the cards back as they
        // were.
        EXPECT_TRUE(test::undoPutsBack(*w.model, before)) << c.name;
        EXPECT_TRUE(listState(*w.model).activity().empty()) << c.name;
    }
}

TEST(OwnPromises, OnlyAMailGmailVouchesForCloses) {
    OwnWorld w;
    // The answer picks the to-do at the default confidence of 0.9, enough to close it, so the
    // missing verdict is what keeps it open.
    w.choice = QStringLiteral("1");
    addLoop(*w.model, todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow - 3600));
    w.received(QStringLiteral("m1"), kNow - 60, /*vouched=*/false);
    w.check();
    EXPECT_FALSE(w.closed(QStringLiteral("a")));
    // Instead of closing, the card tells the user what was found, naming the sender by display
    // name.
    EXPECT_EQ(w.card(QStringLiteral("a")).why,
              QStringLiteral("A mail from Sky Air looks like this is done, but Gmail couldn't confirm who sent it"));
    // The mail still counts as judged, so a later pass will not ask about it again.
    EXPECT_TRUE(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("mine|m1")));
    EXPECT_FALSE(coreState(*w.model).toast().has_value());
}

TEST(OwnPromises, WhatIsOfferedForAMail) {
    OwnWorld w;
    // Number 1 is the newest to-do offered for the mail. For m1 that is "agent", made at kNow -
    // 3600, ahead of "old" at kNow - 7200.
    w.choice = QStringLiteral("1");
    addLoop(*w.model, todo(QStringLiteral("old"), QStringLiteral("Renew the passport"), kNow - 7200));
    // Made after the mail came: not offered for it.
    addLoop(*w.model, todo(QStringLiteral("new"), QStringLiteral("Book the flights"), kNow - 30));
    // A coding agent's to-do closes without a history entry.
    Loop agent = todo(QStringLiteral("agent"), QStringLiteral("Pay the bill"), kNow - 3600);
    agent.source = Loop::Source::claudeCode;
    addLoop(*w.model, agent);
    // Received 1800 seconds before the oldest to-do was made, so there is nothing to offer for it.
    w.received(QStringLiteral("early"), kNow - 9000);
    w.received(QStringLiteral("m1"), kNow - 60);
    w.check();
    // The mail older than every to-do is judged without a question.
    EXPECT_TRUE(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("mine|early")));
    ASSERT_EQ(w.asked.size(), 1u);
    // The empty line after the second entry ends the list, which proves that "new", made 30
    // seconds after m1 came, was left out.
    EXPECT_TRUE(w.input(0).startsWith(QStringLiteral("The user's own to-dos:\n1. Pay the bill\n2. Renew the passport\n\n")));
    EXPECT_TRUE(w.closed(QStringLiteral("agent")));
    EXPECT_EQ(coreState(*w.model).toast()->text, QStringLiteral("Looks done: Pay the bill"));
    EXPECT_TRUE(listState(*w.model).activity().empty());

    // Judged mail is neither fetched nor asked about again.
    coreState(*w.model).exactNow = kNow + 300;
    // Five minutes on and with "old" still open, a second search does go out and finds both mails
    // again, so the unchanged counts below come from skipping judged mail, not from a skipped
    // search.
    w.check();
    EXPECT_EQ(w.queries.size(), 2u);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("early")), 1);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("m1")), 1);
    EXPECT_EQ(w.asked.size(), 1u);
}

TEST(OwnPromises, SearchesEachAccountAtMostEveryFiveMinutes) {
    OwnWorld w;
    w.check();
    // No own to-do: no search, and the account's time stays unset.
    EXPECT_TRUE(w.queries.empty());
    // If an empty pass set the time, the check right after the to-do is added would be held back
    // for five minutes.
    EXPECT_FALSE(syncState(*w.model).ownMailLookedAt.contains(kMe));

    addLoop(*w.model, todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow - 3600));
    w.check();
    EXPECT_EQ(w.queries.size(), 1u);
    // One second short of five minutes after the search at kNow. At exactly 300 seconds the next
    // search is allowed.
    coreState(*w.model).exactNow = kNow + 299;
    w.check();
    EXPECT_EQ(w.queries.size(), 1u);
    coreState(*w.model).exactNow = kNow + 300;
    w.check();
    EXPECT_EQ(w.queries.size(), 2u);
}

TEST(OwnPromises, AMailIsGivenUpAfterItsThirdFailedRequestButNotForAnOutage) {
    struct Case {
        const char* name;
        int status;
        bool givenUp;
        // An outage pauses AI requests: the pause holds the checks instead.
        bool held;
    } const cases[] = {
        {"a failed request", 400, true, true},
        {"an outage", 500, false, false},
    };
    for (const Case& c : cases) {
        OwnWorld w;
        w.status = c.status;
        addLoop(*w.model, todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow - 3600));
        w.received(QStringLiteral("m1"), kNow - 60);
        w.received(QStringLiteral("m2"), kNow - 50);
        for (int pass = 0; pass < 3; ++pass) {
            // An outage leaves a pause behind. Clearing it lets the next pass ask again; otherwise
            // the outage case would never reach three requests.
            syncState(*w.model).modelPausedUntil.reset();
            // The passes run at kNow, +900 and +1800. A failed request holds the checks for 900
            // seconds, so each later pass starts just as the hold ends, and well past the five
            // minutes between searches.
            coreState(*w.model).exactNow = kNow + 900 * pass;
            w.check();
            // The pass ends at the first failure: m2 waits.
            EXPECT_EQ(w.mailbox.fetches(QStringLiteral("m2")), 0) << c.name;
            // The first two failures must leave m1 unjudged, so that it is tried again.
            if (pass < 2) {
                EXPECT_FALSE(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("mine|m1")))
                    << c.name;
            }
        }
        // One question per pass, all about m1. The third failure ends its pass too, so m2 is still
        // not asked about once m1 is given up.
        EXPECT_EQ(w.asked.size(), 3u) << c.name;
        // Giving up puts the mail among the judged ones. An outage says nothing about the mail, so
        // it stays open to later passes however often it happens.
        EXPECT_EQ(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("mine|m1")), c.givenUp)
            << c.name;
        // Failures are recorded against a mail for a failed request but not for an outage, and the
        // record is still there after the mail is given up.
        EXPECT_EQ(syncState(*w.model).promiseMailFailures.contains(QStringLiteral("mine|m1")), c.givenUp)
            << c.name;
        // The last pass ran at kNow + 1800, and even the failure that gives the mail up holds the
        // checks for another 900 seconds.
        EXPECT_EQ(syncState(*w.model).promiseChecksRetryAt,
                  c.held ? std::optional<Timestamp>(kNow + 1800 + 900) : std::nullopt)
            << c.name;
    }

    // Answers without this question's answer judge the mail: it closes
    // nothing, holds nothing, and the pass goes on to the next mail.
    OwnWorld missing;
    // The request itself succeeds, but its one answer is named "other" instead of "done_todo".
    missing.withoutTheAnswer = true;
    addLoop(*missing.model, todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow - 3600));
    missing.received(QStringLiteral("m1"), kNow - 60);
    missing.received(QStringLiteral("m2"), kNow - 50);
    missing.check();
    EXPECT_EQ(missing.asked.size(), 2u);
    EXPECT_TRUE(syncState(*missing.model).promiseMailChecked.contains(QStringLiteral("mine|m1")));
    EXPECT_TRUE(syncState(*missing.model).promiseMailChecked.contains(QStringLiteral("mine|m2")));
    EXPECT_FALSE(syncState(*missing.model).promiseChecksRetryAt.has_value());
    EXPECT_EQ(missing.card(QStringLiteral("a")).status, Loop::Status::open);

    // While held after a failure, nothing is searched.
    OwnWorld held;
    addLoop(*held.model, todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow - 3600));
    // The hold ends one second from now, which is still enough to stop the search although there
    // is an own to-do to look for.
    syncState(*held.model).promiseChecksRetryAt = kNow + 1;
    held.check();
    EXPECT_TRUE(held.queries.empty());
}

TEST(OwnPromises, AToDoClosedWhileTheModelAnswersStaysAsTheUserLeftIt) {
    OwnWorld w;
    w.choice = QStringLiteral("1");
    addLoop(*w.model, todo(QStringLiteral("a"), QStringLiteral("Book the flights"), kNow - 3600));
    w.received(QStringLiteral("m1"), kNow - 60);
    // Closes the to-do between the question and its answer, so the check has to look at the card
    // again before acting on a choice made from the older list.
    w.whileAnswering = [&] { closeLoop(*w.model, QStringLiteral("a"), QStringLiteral("Done"), true, true); };
    w.check();
    // A second close would have replaced this with "Confirmed by email".
    EXPECT_EQ(w.card(QStringLiteral("a")).resolution, QStringLiteral("Done"));
    ASSERT_TRUE(coreState(*w.model).toast().has_value());
    EXPECT_EQ(coreState(*w.model).toast()->text, QStringLiteral("Done"));
    // The late answer adds no history entry either.
    EXPECT_TRUE(listState(*w.model).activity().empty());
}

} // namespace
} // namespace brx::own_promises_test
