// Promise cards close when the user's later Slack direct message or sent mail
// keeps them. The decisions model, Gmail and Slack are fakes on 127.0.0.1;
// every Gmail search is recorded with its decoded query.

#include "triage/PromiseKeeping.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include "model/ListState.h"
#include "model/SyncState.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/Undone.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace brx::promise_keeping_test {
namespace {

using triage::KeepingResult;

const QString kMe = QStringLiteral("me@firm.example");
// This is 10,000 seconds after kMade, so mails placed at kMade + 10 or kMade + 1000 lie after the
// promise and still in the past.
const Timestamp kNow = Timestamp::fromUnixSeconds(1'800'000'000);
// When the promises were made.
const Timestamp kMade = Timestamp::fromUnixSeconds(1'799'990'000);

// Without an email the card can be matched on Slack by name only, and it is no candidate for sent
// mail. The time `made` matters too: it becomes the "after:" bound of the card's look-back search.
Loop promiseCard(const QString& id, const QString& person, std::optional<QString> email, Timestamp made = kMade) {
    Loop card = test::promiseMadeAt(id, QStringLiteral("Send the deck"), made);
    card.counterpart = person;
    card.counterpartEmail = std::move(email);
    return card;
}

// Joins a fake decisions model that gives one answer per request to a fake Gmail whose results
// depend on the kind of search. Tests set the public fields, run a pass with checkMail or
// slackMessage, then read the model's state, the recorded queries and the questions asked.
struct KeepingWorld : test::DecisionsMailWorld {
    // The model's "keeps_promise" probability; none: the answer has none.
    std::optional<double> probability = 0.9;
    // The model answers without "keeps_promise".
    bool withoutTheAnswer = false;
    // What the searches find: the look-back of an address (as the query
    // writes it), and the common search.
    std::map<QString, QStringList> lookBack;
    // Returned for a search that does not begin with "in:sent to:", whatever time bound the query
    // carries. A message from before the promise can therefore be returned, which leaves the time
    // check to the code under test.
    QStringList common;

    // Both callbacks hold `this` and read the fields at each call, so a test can change the
    // probability or the search results between passes. It also means a world must stay where it
    // was built, which is why helpers take it by reference.
    KeepingWorld() : DecisionsMailWorld(kMe, kNow) {
        answers = [this] {
            QJsonObject answer{{"type", "predicate"}, {"name", withoutTheAnswer ? "other" : "keeps_promise"}};
            // With no probability set the key is left out of the answer altogether; it is not sent
            // as null or zero.
            if (probability)
                answer.insert("probability", *probability);
            return QJsonArray{answer};
        };
        found = [this](const QString& q) {
            return q.startsWith(QStringLiteral("in:sent to:")) ? lookBack[q.mid(11).section(u' ', 0, 0)] : common;
        };
    }

    // A sent message `at`, to `to` (and Cc `cc`).
    void sent(const QString& id, const QString& to, Timestamp at, const QString& body = QStringLiteral("Deck attached."),
              const QString& cc = {}) {
        // The thread id is derived from the message id, so each message sits in a thread of its
        // own.
        test::FakeMail mail{id, QStringLiteral("t-") + id, kMe, to, QStringLiteral("Deck"), body,
                            qint64(at.unixSeconds()), {QStringLiteral("SENT")}, {}, QStringLiteral("text/plain")};
        // The header is added only when there is a Cc, so other mails have no Cc header at all
        // instead of an empty one.
        if (!cc.isEmpty())
            mail.headers.append({QStringLiteral("Cc"), cc});
        mailbox.add(mail);
    }
    // One call is one whole pass for one account, run to its end, so tests can check the state
    // directly afterwards.
    void checkMail(const QString& address = kMe) { test::finish(triage::checkKeptByMail(*model, gmail(), address)); }
    // "UME" is passed as the user's own Slack id. An event whose `user` differs counts as someone
    // else's message and is not judged.
    void slackMessage(SlackMessageEvent event) {
        test::finish(triage::checkKeptOnSlack(*model, std::move(event), QStringLiteral("UME")));
    }
    // Counts the activity entries. It goes up when a card is closed by judgment and back down when
    // that is undone.
    qsizetype entries() const { return qsizetype(listState(*model).activity().size()); }
};

// The defaults describe a message that qualifies: written by the user, in a conversation of type
// "im", with no subtype. Channel "D1" leads to a person only once a test has filled in
// slackDMPartners.
SlackMessageEvent directMessage(const QString& text, const QString& channelType = QStringLiteral("im")) {
    SlackMessageEvent e;
    e.channel = QStringLiteral("D1");
    e.channelType = channelType;
    e.user = QStringLiteral("UME");
    e.text = text;
    e.ts = QStringLiteral("1800000000.000100");
    return e;
}

TEST(PromiseKeeping, InputNamesThePromiseAndCutsTheMessage) {
    Loop card = promiseCard(QStringLiteral("promise:1"), QStringLiteral("Dana Reyes"), std::nullopt);
    card.promise->meeting = QStringLiteral("Launch sync");
    card.promise->due = QStringLiteral("Friday");
    // A reason that starts as "From your email" is reworded for the model to "In the user's
    // email", and the quoted subject and sentence are kept.
    card.why = QStringLiteral("From your email “Deck”: I'll send it by Friday.");
    EXPECT_EQ(triage::keepingInput(card, QStringLiteral("Here it is."), QStringLiteral("Slack")),
              QStringLiteral("In the meeting “Launch sync”, the user promised Dana Reyes: Send the deck (by Friday)\n"
                             "In the user's email “Deck”: I'll send it by Friday.\n\n"
                             "The user's later Slack message to Dana Reyes:\n---\nHere it is.\n---"));

    // No promise record, no due words, a reason of another kind; a long
    // message is cut at 3000 characters and trimmed.
    card.promise = std::nullopt;
    // This reason does not have the email form, so its line is dropped from the input. Without a
    // promise record the meeting and the due words go as well, leaving the bare promise.
    card.why = QStringLiteral("From the meeting");
    // The text is 5000 characters long, with a space as its 3000th. The cut leaves 2999 letters
    // and that space, the trim removes the space, and the ellipsis follows the last "a" directly.
    const QString longText = QString(2999, u'a') + QStringLiteral(" ") + QString(2000, u'b');
    EXPECT_EQ(triage::keepingInput(card, longText, QStringLiteral("email")),
              QStringLiteral("The user promised Dana Reyes: Send the deck\n\n"
                             "The user's later email message to Dana Reyes:\n---\n") +
                  QString(2999, u'a') + QStringLiteral("…\n---"));
}

// Each case asks about one card and may alter the stored card before the answer arrives. The
// result must follow from both the answer and the card's state at that moment.
TEST(PromiseKeeping, ConfirmClosesOnlyAtSevenTenthsAndOnlyAnOpenCard) {
    struct Case {
        const char* name;
        // The limit is inclusive: 0.7 closes the card and 0.69 leaves it open. An absent value
        // counts as a no, not as a failure.
        std::optional<double> probability;
        bool withoutTheAnswer;
        // The HTTP status of the fake model's reply. With 500 the result is noAnswer, which
        // callers can tell apart from a judged no.
        int status;
        // What happens to the card while the model answers.
        std::function<void(AppModel&)> meanwhile;
        // The source does not affect whether the card closes, only whether an activity entry is
        // written: a claudeCode card closes without one.
        Loop::Source source;
        KeepingResult result;
    } const cases[] = {
        {"0.7 closes", 0.7, false, 200, nullptr, Loop::Source::granola, KeepingResult::kept},
        {"0.69 does not", 0.69, false, 200, nullptr, Loop::Source::granola, KeepingResult::notKept},
        {"no probability is a no", std::nullopt, false, 200, nullptr, Loop::Source::granola,
         KeepingResult::notKept},
        {"no such answer is a no", 0.9, true, 200, nullptr, Loop::Source::granola, KeepingResult::notKept},
        {"the model failed", 0.9, false, 500, nullptr, Loop::Source::granola, KeepingResult::noAnswer},
        {"closed by the user meanwhile", 0.9, false, 200,
         [](AppModel& m) { closeLoop(m, QStringLiteral("promise:1"), QStringLiteral("Done"), false, false); },
         Loop::Source::granola, KeepingResult::notKept},
        {"removed meanwhile", 0.9, false, 200,
         [](AppModel& m) { coreState(m).mutateLoops([](std::vector<Loop>& loops) { loops.clear(); }); },
         Loop::Source::granola, KeepingResult::notKept},
        {"a coding agent's card", 0.9, false, 200, nullptr, Loop::Source::claudeCode, KeepingResult::kept},
    };
    for (const Case& c : cases) {
        KeepingWorld w;
        w.probability = c.probability;
        w.withoutTheAnswer = c.withoutTheAnswer;
        w.status = c.status;
        // This local card is a copy of what the model stores. When the stored card is closed or
        // removed during the request, the copy still looks open, so confirmKept has to go by the
        // stored one before closing.
        Loop card = promiseCard(QStringLiteral("promise:1"), QStringLiteral("Dana Reyes"), std::nullopt);
        card.source = c.source;
        addLoop(*w.model, card);
        if (c.meanwhile)
            w.whileAnswering = [&] { c.meanwhile(*w.model); };
        // Taken after the card is added and before the question, so that undo can be compared with
        // the exact state it must restore.
        const std::vector<Loop> before = test::cardsAsStored(*w.model);
        const KeepingResult result = test::finish(triage::confirmKept(
            *w.model, card, QStringLiteral("Sent it."), QStringLiteral("Slack"), QStringLiteral("Kept on Slack")));
        EXPECT_EQ(result, c.result) << c.name;
        // This holds for the failing case too: confirmKept sends one request and does not try
        // again by itself.
        EXPECT_EQ(w.asked.size(), 1u) << c.name;
        // The pointer is null when the card was removed meanwhile, so the checks for a card that
        // was not kept have to allow for that.
        const Loop* now = findLoop(*w.model, card.id);
        if (c.result != KeepingResult::kept) {
            // Nothing more was done to it: a card the user closed keeps
            // their close, and no entry is written.
            EXPECT_TRUE(!now || now->resolution != QStringLiteral("Kept on Slack")) << c.name;
            EXPECT_EQ(w.entries(), 0) << c.name;
            continue;
        }
        ASSERT_TRUE(now) << c.name;
        EXPECT_EQ(now->status, Loop::Status::done) << c.name;
        EXPECT_EQ(now->resolution, QStringLiteral("Kept on Slack")) << c.name;
        // Marks the close as the model's judgment, as distinct from one made by the user.
        EXPECT_EQ(now->closedByJudgment, true) << c.name;
        ASSERT_TRUE(coreState(*w.model).toast().has_value()) << c.name;
        // The last argument of confirmKept serves twice, as the card's resolution and as the
        // toast's text.
        EXPECT_EQ(coreState(*w.model).toast()->text, QStringLiteral("Kept on Slack")) << c.name;
        const bool agent = c.source == Loop::Source::claudeCode;
        ASSERT_EQ(w.entries(), agent ? 0 : 1) << c.name;
        if (!agent) {
            const Activity& entry = listState(*w.model).activity().back();
            EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn) << c.name;
            // The toast carries the id of the entry written with the close. That link ties the
            // entry to the undo, which must take back both.
            EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{entry.id}) << c.name;
        }
        // Undo brings the card back as it was and takes the entry back.
        EXPECT_TRUE(test::undoPutsBack(*w.model, before)) << c.name;
        // For a coding agent's card this was zero before the undo too; for the other cards it
        // drops from one to zero.
        EXPECT_EQ(w.entries(), 0) << c.name;
    }
}

// Runs single Slack events against one card for Sam. Each case changes either the event or the
// card and expects one question or none, which separates the rules on messages from those on
// cards.
TEST(PromiseKeeping, SlackMessagesJudgeThePromisesToTheirPartner) {
    const Timestamp tomorrow = kNow + 86400;
    struct Case {
        const char* name;
        SlackMessageEvent event;
        std::function<void(Loop&)> change;
        qsizetype asked;
    } const cases[] = {
        {"a direct message", directMessage("Here's the deck"), nullptr, 1},
        {"someone else's message", [] {
             SlackMessageEvent e = directMessage("Here's the deck");
             e.user = QStringLiteral("USAM");
             return e;
         }(), nullptr, 0},
        {"a group conversation", directMessage("Here's the deck", "mpim"), nullptr, 0},
        {"a channel", directMessage("Here's the deck", "channel"), nullptr, 0},
        {"an edit", [] {
             SlackMessageEvent e = directMessage("Here's the deck");
             // An edited message arrives with this subtype and is not judged, although its author,
             // channel and text would qualify.
             e.subtype = QStringLiteral("message_changed");
             return e;
         }(), nullptr, 0},
        {"a file share", [] {
             SlackMessageEvent e = directMessage("Here's the deck");
             // Not every subtype rules a message out: a file share still counts, since sending a
             // file may be the very thing promised.
             e.subtype = QStringLiteral("file_share");
             return e;
         }(), nullptr, 1},
        {"a repeating promise put off until tomorrow", directMessage("Here's the deck"),
         [&](Loop& l) {
             // A repeating promise is left alone until its snooze time. With snoozedUntil at
             // tomorrow nothing is asked; at exactly kNow its time has come and it is judged. A
             // one-off promise is judged even while put off.
             l.promise->repeats = QStringLiteral("weekly");
             l.snoozedUntil = tomorrow;
         }, 0},
        {"a repeating promise whose time has come", directMessage("Here's the deck"),
         [&](Loop& l) {
             l.promise->repeats = QStringLiteral("weekly");
             l.snoozedUntil = kNow;
         }, 1},
        {"a one-off promise put off until tomorrow", directMessage("Here's the deck"),
         [&](Loop& l) { l.snoozedUntil = tomorrow; }, 1},
        {"no address: the name, in any case", directMessage("Here's the deck"),
         [](Loop& l) {
             // With no address on the card, the partner's Slack name is compared instead, ignoring
             // case: "sam ORTIZ" matches "Sam Ortiz".
             l.counterpartEmail.reset();
             l.counterpart = QStringLiteral("sam ORTIZ");
         }, 1},
        {"both addresses: the address alone, whatever the name", directMessage("Here's the deck"),
         [](Loop& l) { l.counterpart = QStringLiteral("Samuel"); }, 1},
        {"another address under the same name", directMessage("Here's the deck"),
         [](Loop& l) { l.counterpartEmail = QStringLiteral("sam@other.example"); }, 0},
        {"a demo card", directMessage("Here's the deck"), [](Loop& l) { l.isDemo = true; }, 0},
    };
    for (const Case& c : cases) {
        KeepingWorld w;
        // Below the 0.7 limit, so the card stays open and the case tests only whether a question
        // is asked.
        w.probability = 0.2;
        // The three maps form a chain: channel "D1" gives the partner's id "USAM", and that id
        // gives the name and the address compared with the card.
        sourcesState(*w.model).slackDMPartners = {{QStringLiteral("D1"), QStringLiteral("USAM")}};
        sourcesState(*w.model).slackNames = {{QStringLiteral("USAM"), QStringLiteral("Sam Ortiz")}};
        sourcesState(*w.model).slackEmails = {{QStringLiteral("USAM"), QStringLiteral("sam@x.example")}};
        // The address differs from the Slack one in its capitals only, so every case that asks by
        // address also shows that case is ignored.
        Loop card = promiseCard(QStringLiteral("promise:1"), QStringLiteral("Sam Ortiz"), QStringLiteral("Sam@X.example"));
        if (c.change)
            c.change(card);
        addLoop(*w.model, card);
        w.slackMessage(c.event);
        // This must be an ASSERT: if no question was asked, reading input(0) below would reach for
        // a request that does not exist.
        ASSERT_EQ(qsizetype(w.asked.size()), c.asked) << c.name;
        if (c.asked) {
            // The person is named as on the card, not as on Slack, so the case with "Samuel"
            // expects "Samuel" here.
            EXPECT_TRUE(w.input(0).contains(QStringLiteral("The user's later Slack message to ") +
                                                  card.counterpart + QStringLiteral(":\n---\nHere's the deck\n---")))
                << c.name;
        }
    }
}

// Uses the default probability of 0.9, so a card whose question is answered would close unless
// something else had closed it first.
TEST(PromiseKeeping, OneSlackMessageJudgesEveryPromiseToThePersonOnItsOwn) {
    KeepingWorld w;
    sourcesState(*w.model).slackDMPartners = {{QStringLiteral("D1"), QStringLiteral("USAM")}};
    sourcesState(*w.model).slackNames = {{QStringLiteral("USAM"), QStringLiteral("Sam Ortiz")}};
    sourcesState(*w.model).slackEmails = {{QStringLiteral("USAM"), QStringLiteral("sam@x.example")}};
    addLoop(*w.model, promiseCard(QStringLiteral("promise:1"), QStringLiteral("Sam Ortiz"),
                                  QStringLiteral("sam@x.example")));
    addLoop(*w.model, promiseCard(QStringLiteral("promise:2"), QStringLiteral("Sam Ortiz"),
                                  QStringLiteral("sam@x.example")));
    addLoop(*w.model, promiseCard(QStringLiteral("promise:3"), QStringLiteral("Kim Lee"),
                                  QStringLiteral("kim@x.example")));
    // The user closes the second while the first is judged: it is not
    // asked about, nor closed again.
    w.whileAnswering = [&] {
        if (w.asked.size() == 1)
            closeLoop(*w.model, QStringLiteral("promise:2"), QStringLiteral("Done"), false, false);
    };
    w.slackMessage(directMessage("Both are done"));
    EXPECT_EQ(w.asked.size(), 2u);
    EXPECT_EQ(w.card(QStringLiteral("promise:1")).resolution, QStringLiteral("Kept on Slack"));
    EXPECT_EQ(w.card(QStringLiteral("promise:2")).resolution, QStringLiteral("Done"));
    // At 0.9 a question about Kim's card would have closed it. That it is still open shows the
    // message was not judged against a promise to someone else.
    EXPECT_FALSE(w.closed(QStringLiteral("promise:3")));
    // The single entry belongs to promise:1. The user's own close of promise:2 writes none.
    EXPECT_EQ(w.entries(), 1);
}

// Each case gives the expected answer for two accounts, which tells rules about the card itself
// (false for both) from the rule about the account it names (true for one).
TEST(PromiseKeeping, MailCandidates) {
    const Timestamp tomorrow = kNow + 86400;
    struct Case {
        const char* name;
        std::function<void(Loop&)> change;
        bool first;
        bool second;
    } const cases[] = {
        {"no account named: every account", nullptr, true, true},
        {"the first account named", [](Loop& l) { l.promise->account = kMe; }, true, false},
        {"an account spelt otherwise", [](Loop& l) { l.promise->account = QStringLiteral("Me@firm.example"); },
         false, false},
        {"an account not connected", [](Loop& l) { l.promise->account = QStringLiteral("old@firm.example"); },
         false, false},
        {"no promise record", [](Loop& l) { l.promise = std::nullopt; }, true, true},
        {"being written", [&](Loop& l) { l.promise->writingSince = kNow; }, false, false},
        {"no address", [](Loop& l) { l.counterpartEmail.reset(); }, false, false},
        {"a circle-back put off", [&](Loop& l) {
             // The id alone makes this card a circle-back. Like a repeating promise it waits for
             // its snooze time, while an ordinary one-off stays a candidate when put off.
             l.id = QStringLiteral("circleback:1");
             l.snoozedUntil = tomorrow;
         }, false, false},
        {"a circle-back due", [&](Loop& l) {
             l.id = QStringLiteral("circleback:1");
             l.snoozedUntil = kNow;
         }, true, true},
        {"a one-off put off", [&](Loop& l) { l.snoozedUntil = tomorrow; }, true, true},
        {"a repeating one put off", [&](Loop& l) {
             l.promise->repeats = QStringLiteral("weekly");
             l.snoozedUntil = tomorrow;
         }, false, false},
        {"a demo card", [](Loop& l) { l.isDemo = true; }, false, false},
        {"done", [](Loop& l) { l.status = Loop::Status::done; }, false, false},
        {"a reply", [](Loop& l) { l.kind = Loop::Kind::reply; }, false, false},
    };
    // One world serves all the cases because the cards are passed in directly and never added to
    // the model, so no case can affect the next.
    KeepingWorld w;
    const QString second = QStringLiteral("two@firm.example");
    // Both addresses are connected accounts, so a false answer comes from the card and not from an
    // unknown account.
    sourcesState(*w.model).setGoogleAccounts({w.account, test::googleAccount(*w.model, second, true)});
    for (const Case& c : cases) {
        Loop card = promiseCard(QStringLiteral("promise:1"), QStringLiteral("Dana"), QStringLiteral("dana@acme.example"));
        if (c.change)
            c.change(card);
        EXPECT_EQ(triage::isMailKeepingCandidate(*w.model, card, kMe), c.first) << c.name;
        EXPECT_EQ(triage::isMailKeepingCandidate(*w.model, card, second), c.second) << c.name;
    }
}

TEST(PromiseKeeping, SentMailSearchesOnceEveryFiveMinutesWithPlainAddressesOnly) {
    KeepingWorld w;
    w.probability = 0.2; // nothing closes: the cards stay for the next passes
    addLoop(*w.model, promiseCard(QStringLiteral("promise:a"), QStringLiteral("Dana"),
                                  QStringLiteral("Dana@Acme.example")));
    // The same address as promise:a in other letters, and made 500 seconds later. Each card gets a
    // look-back with its own spelling and time, but the common search lists the address once, in
    // lower case.
    addLoop(*w.model, promiseCard(QStringLiteral("promise:b"), QStringLiteral("Dana"),
                                  QStringLiteral("dana@acme.example"), kMade + 500));
    // A plus sign is allowed in a plain address, so this card is searched for like the others.
    addLoop(*w.model, promiseCard(QStringLiteral("promise:c"), QStringLiteral("Jane"),
                                  QStringLiteral("jane+work@x.com"), kMade + 100));
    // Put into a query, this text would add search terms of its own. The card is left out of the
    // searches and out of the questions.
    addLoop(*w.model, promiseCard(QStringLiteral("promise:d"), QStringLiteral("Eve"),
                                  QStringLiteral("eve@x.com OR in:inbox")));
    // The closing brace would end the group of addresses in the common search early, so this card
    // is left out too.
    addLoop(*w.model,
            promiseCard(QStringLiteral("promise:e"), QStringLiteral("Max"), QStringLiteral("max@x.com}")));
    w.lookBack[QStringLiteral("Dana@Acme.example")] = {QStringLiteral("s1")};
    w.common = {QStringLiteral("s1"), QStringLiteral("s2")};
    // Dana is the second of two recipients and the first is in the name-and-brackets form, so
    // pairing has to read the whole To list.
    w.sent(QStringLiteral("s1"), QStringLiteral("Kim <kim@b.example>, dana@acme.example"), kMade + 1000);
    w.sent(QStringLiteral("s2"), QStringLiteral("Jane <jane+work@x.com>"), kMade + 1000);

    w.checkMail();
    // The look-backs come first, each bounded by its own card's time. The common search then
    // covers all the addresses from the earliest of those times, 1799990000, which is promise:a's.
    EXPECT_EQ(w.queries, (std::vector<QString>{
                             "in:sent to:Dana@Acme.example after:1799990000 #5",
                             "in:sent to:dana@acme.example after:1799990500 #5",
                             "in:sent to:jane+work@x.com after:1799990100 #5",
                             "in:sent after:1799990000 {to:dana@acme.example to:jane+work@x.com} #25",
                         }));
    // s1, found twice, is read once and asked about for each of Dana's cards;
    // s2 for Jane's.
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("s1")), 1);
    // Two questions for s1 (promise:a and promise:b) and one for s2 (promise:c). Both messages
    // were sent at kMade + 1000, after all three promises.
    EXPECT_EQ(w.asked.size(), 3u);
    for (std::size_t i = 0; i < w.asked.size(); ++i)
        EXPECT_FALSE(w.input(i).contains(QStringLiteral("Eve")) || w.input(i).contains(QStringLiteral("Max")));
    // A judged pair is remembered as card id, bar, message id. A no is remembered as well, which
    // keeps later passes from asking about it again.
    EXPECT_TRUE(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("promise:a|s1")));
    EXPECT_TRUE(syncState(*w.model).promiseMailChecked.contains(QStringLiteral("promise:c|s2")));

    w.queries.clear();
    // One second short of the five minutes, so the pass returns without a single search.
    coreState(*w.model).exactNow = kNow + 299;
    w.checkMail();
    EXPECT_TRUE(w.queries.empty());
    // Another account has a time of its own.
    w.checkMail(QStringLiteral("two@firm.example"));
    // Only the common search runs here. The record of look-backs is kept by card and time, not by
    // account, so those done for the first account are not repeated for this one.
    EXPECT_EQ(w.queries.size(), 1u);

    // Clears the other account's search, which would otherwise show up in the exact list compared
    // below.
    w.queries.clear();
    coreState(*w.model).exactNow = kNow + 300;
    w.checkMail();
    // Looked back already: only the common search; nothing is read or asked
    // again.
    EXPECT_EQ(w.queries, (std::vector<QString>{
                             "in:sent after:1799990000 {to:dana@acme.example to:jane+work@x.com} #25"}));
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("s1")), 1);
    EXPECT_EQ(w.asked.size(), 3u);
}

// Five messages are found but only two lead to a question. The other three fail on the recipient,
// on the time, or because they were read before.
TEST(PromiseKeeping, SentMailPairsByRecipientAndTime) {
    KeepingWorld w;
    w.probability = 0.2;
    addLoop(*w.model, promiseCard(QStringLiteral("promise:a"), QStringLiteral("Dana"),
                                  QStringLiteral("dana@acme.example")));
    w.common = {QStringLiteral("cc"), QStringLiteral("bcc"), QStringLiteral("early"), QStringLiteral("snippet"),
                QStringLiteral("read")};
    // Dana appears only in the Cc, in capitals and with a display name, and the message still
    // pairs with her card.
    w.sent(QStringLiteral("cc"), QStringLiteral("kim@b.example"), kMade + 10, QStringLiteral("In Cc."),
           QStringLiteral("Dana <DANA@acme.example>"));
    // Built by hand because sent() has no Bcc parameter. Dana is named only in the Bcc header, and
    // this message leads to no question.
    test::FakeMail bcc{"bcc", "t-bcc", kMe, "kim@b.example", "Deck", "By Bcc.", qint64(kMade.unixSeconds()) + 10,
                       {"SENT"}, {{"Bcc", "dana@acme.example"}}, "text/plain"};
    w.mailbox.add(bcc);
    // Sent ten seconds before the promise, so it cannot have kept it. It is fetched and then
    // recorded as read, without a question.
    w.sent(QStringLiteral("early"), QStringLiteral("dana@acme.example"), kMade - 10, QStringLiteral("Before."));
    // No text part: the body is empty and the snippet speaks for it.
    w.mailbox.add(test::FakeMail{"snippet", "t-snippet", kMe, "dana@acme.example", "Deck", "Deck is in the folder.",
                                 qint64(kMade.unixSeconds()) + 20, {"SENT"}, {}, "image/png"});
    w.sent(QStringLiteral("read"), QStringLiteral("dana@acme.example"), kMade + 30, QStringLiteral("Read before."));
    syncState(*w.model).promiseMailRead.insert(QStringLiteral("read"));
    // Looked back already: the common search alone runs.
    syncState(*w.model).mailLookedBack.insert(QStringLiteral("promise:a@1799990000"));

    w.checkMail();
    // One question for "cc" and one for "snippet", in the order the search listed them. ASSERT
    // guards the two input() reads that follow.
    ASSERT_EQ(w.asked.size(), 2u);
    EXPECT_TRUE(w.input(0).contains(QStringLiteral("---\nIn Cc.\n---")));
    EXPECT_TRUE(w.input(1).endsWith(QStringLiteral("---\nDeck is in the folder.\n---")));
    // Message "read" would pair by recipient and time. Its entry in promiseMailRead stops the
    // common search from even fetching it.
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("read")), 0);
    EXPECT_TRUE(syncState(*w.model).promiseMailRead.contains(QStringLiteral("early")));

    // The same message, found by a card's look-back, is read again.
    syncState(*w.model).mailLookedBack = RecentIDs(1000);
    // promiseMailRead holds back the common search only. A card that has not been looked back for
    // may be newer than that reading, so its look-back fetches the message regardless.
    w.lookBack[QStringLiteral("dana@acme.example")] = {QStringLiteral("read")};
    // Five minutes on; otherwise the second pass would be skipped and nothing would be fetched.
    coreState(*w.model).exactNow = kNow + 300;
    w.checkMail();
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("read")), 1);
    // Only one question is added. The pairs judged in the first pass are not asked about again,
    // although the common search returns the same messages.
    ASSERT_EQ(w.asked.size(), 3u);
    EXPECT_TRUE(w.input(2).contains(QStringLiteral("Read before.")));
}

TEST(PromiseKeeping, SentMailKeepsThePromise) {
    KeepingWorld w;
    addLoop(*w.model, promiseCard(QStringLiteral("promise:a"), QStringLiteral("Dana"),
                                  QStringLiteral("dana@acme.example")));
    w.lookBack[QStringLiteral("dana@acme.example")] = {QStringLiteral("s1")};
    w.sent(QStringLiteral("s1"), QStringLiteral("dana@acme.example"), kMade + 10);
    // Taken before the pass so that the undo of a close by email can be checked in the same way as
    // one on Slack.
    const std::vector<Loop> before = test::cardsAsStored(*w.model);
    w.checkMail();
    EXPECT_EQ(w.card(QStringLiteral("promise:a")).resolution, QStringLiteral("Kept by email"));
    ASSERT_EQ(w.asked.size(), 1u);
    EXPECT_TRUE(w.input(0).contains(QStringLiteral("The user's later email message to Dana:\n---\nDeck attached.")));
    EXPECT_EQ(w.entries(), 1);
    EXPECT_TRUE(test::undoPutsBack(*w.model, before));
    EXPECT_EQ(w.entries(), 0);
}

TEST(PromiseKeeping, SentMailGivesAPairUpAfterItsThirdFailedRequest) {
    const QString key = QStringLiteral("promise:a|s1");
    // Adds the same card and message to each of the three worlds below. The message is offered by
    // the common search only, since no look-back result is set for Dana.
    const auto world = [](KeepingWorld& w) {
        addLoop(*w.model, promiseCard(QStringLiteral("promise:a"), QStringLiteral("Dana"),
                                      QStringLiteral("dana@acme.example")));
        w.common = {QStringLiteral("s1")};
        w.sent(QStringLiteral("s1"), QStringLiteral("dana@acme.example"), kMade + 10);
    };
    KeepingWorld w;
    w.status = 400;
    world(w);
    const auto pass = [&](KeepingWorld& in, double at) {
        // Clears the general AI pause before each pass, so that only the retry time of the promise
        // checks can hold the pass back.
        syncState(*in.model).modelPausedUntil.reset();
        coreState(*in.model).exactNow = kNow + at;
        in.checkMail();
    };

    pass(w, 0);
    EXPECT_EQ(syncState(*w.model).promiseMailFailures[key], 1);
    // A failure holds the promise checks for 900 seconds, longer than the five minutes between
    // searches.
    EXPECT_EQ(syncState(*w.model).promiseChecksRetryAt, kNow + 900);
    // The message stays unread after a failure. Were it marked as read, the common search would
    // skip it and the pair would never be tried again.
    EXPECT_FALSE(syncState(*w.model).promiseMailRead.contains(QStringLiteral("s1")));
    // The message's look-back waits for the pass that reads it to its end.
    EXPECT_EQ(syncState(*w.model).mailLookedBack.count(), 0);
    // One second before the hold ends, so no second request is made.
    pass(w, 899);
    EXPECT_EQ(w.asked.size(), 1u);
    pass(w, 900);
    EXPECT_EQ(syncState(*w.model).promiseMailFailures[key], 2);
    EXPECT_FALSE(syncState(*w.model).promiseMailChecked.contains(key));
    // The third failure. The pair is now recorded as checked although the model never judged it,
    // so a message that keeps failing cannot hold up the checks for ever.
    pass(w, 1800);
    EXPECT_TRUE(syncState(*w.model).promiseMailChecked.contains(key));
    pass(w, 2700);
    // Requests were made at 0, 900 and 1800 seconds. At 2700 the hold is over as well, but the
    // pair has been given up and no fourth request follows.
    EXPECT_EQ(w.asked.size(), 3u);

    // Answers without this question's answer judge the pair at once: no,
    // and nothing is held.
    KeepingWorld missing;
    missing.withoutTheAnswer = true;
    world(missing);
    pass(missing, 0);
    // A reply that arrives without the expected answer settles the pair on the first pass, unlike
    // a failed request, which is tried again.
    EXPECT_TRUE(syncState(*missing.model).promiseMailChecked.contains(key));
    EXPECT_FALSE(syncState(*missing.model).promiseMailFailures.contains(key));
    EXPECT_FALSE(syncState(*missing.model).promiseChecksRetryAt.has_value());
    EXPECT_EQ(findLoop(*missing.model, QStringLiteral("promise:a"))->status, Loop::Status::open);

    // An answer after a failure clears the count.
    KeepingWorld once;
    once.status = 400;
    world(once);
    pass(once, 0);
    EXPECT_EQ(syncState(*once.model).promiseMailFailures[key], 1);
    // The model answers again, with a probability too low to close the card, so what is tested is
    // the count and not the close.
    once.status = 200;
    once.probability = 0.2;
    // 900 seconds is the earliest time at which the hold set by the failure lets a pass through.
    pass(once, 900);
    EXPECT_TRUE(syncState(*once.model).promiseMailChecked.contains(key));
    // The entry is removed, not just set to zero, so earlier failures do not add up with later
    // ones.
    EXPECT_FALSE(syncState(*once.model).promiseMailFailures.contains(key));
}

TEST(PromiseKeeping, SentMailLooksBackAgainAfterAFailedRead) {
    KeepingWorld w;
    w.probability = 0.2;
    addLoop(*w.model, promiseCard(QStringLiteral("promise:a"), QStringLiteral("Dana"),
                                  QStringLiteral("dana@acme.example")));
    w.lookBack[QStringLiteral("dana@acme.example")] = {QStringLiteral("s1")};
    w.sent(QStringLiteral("s1"), QStringLiteral("dana@acme.example"), kMade + 10);
    // The search still finds s1 but fetching it fails, so the look-back cannot be completed.
    w.mailbox.failing.insert(QStringLiteral("s1"));
    w.checkMail();
    EXPECT_TRUE(w.asked.empty());
    // Recording the look-back here would lose the message: later passes would run the common
    // search alone, which finds nothing in this world.
    EXPECT_EQ(syncState(*w.model).mailLookedBack.count(), 0);

    w.mailbox.failing.clear();
    w.queries.clear();
    coreState(*w.model).exactNow = kNow + 300;
    w.checkMail();
    // The query is the same as in the first pass, with the promise's time as its bound and not the
    // time of the failed pass. It comes first because look-backs run before the common search.
    EXPECT_EQ(w.queries.front(), QStringLiteral("in:sent to:dana@acme.example after:1799990000 #5"));
    EXPECT_EQ(w.asked.size(), 1u);
    EXPECT_TRUE(syncState(*w.model).mailLookedBack.contains(QStringLiteral("promise:a@1799990000")));
}

// Each case closes one gate in a world that would otherwise search, so an empty query list can be
// put down to that gate.
TEST(PromiseKeeping, SentMailIsNotCheckedWithoutItsGates) {
    struct Case {
        const char* name;
        std::function<void(KeepingWorld&)> change;
    } const cases[] = {
        {"no consent", [](KeepingWorld& w) { w.agree(false); }},
        {"demo mode",
         [](KeepingWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }},
        {"AI paused", [](KeepingWorld& w) { syncState(*w.model).modelPausedUntil = kNow + 60; }},
        {"held after a failure",
         [](KeepingWorld& w) { syncState(*w.model).promiseChecksRetryAt = kNow + 1; }},
        {"no candidate",
         [](KeepingWorld& w) {
             changeLoop(*w.model, QStringLiteral("promise:a"),
                        [](Loop& l) { l.status = Loop::Status::done; });
         }},
    };
    for (const Case& c : cases) {
        KeepingWorld w;
        addLoop(*w.model, promiseCard(QStringLiteral("promise:a"), QStringLiteral("Dana"),
                                      QStringLiteral("dana@acme.example")));
        // Runs after the card is added, because the last case changes the stored card.
        c.change(w);
        w.checkMail();
        EXPECT_TRUE(w.queries.empty()) << c.name;
        // A blocked pass must not record its time. If it did, the account would wait another five
        // minutes after the gate opened.
        EXPECT_FALSE(syncState(*w.model).promiseMailLookedAt.contains(kMe)) << c.name;
    }
}

} // namespace
} // namespace brx::promise_keeping_test
