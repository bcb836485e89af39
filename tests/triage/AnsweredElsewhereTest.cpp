// Cards answered in another channel close on the model's confident yes; the
// user's reply in a card's own thread may leave it open as partly answered.
// The decisions model and Gmail are fakes on 127.0.0.1.

#include "triage/AnsweredElsewhere.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::answered_elsewhere {
namespace {

using Reply = test::FakeHttpServer::Reply;
using google::AnswerCheckOutcome;

// Runs the checks that close a card once the user has answered it elsewhere, with one local HTTP
// server playing both the decisions model and Gmail. A test puts cards into the model, hands over
// a Slack message, a reply or a Sent folder, waits for the check to finish, and then looks at how
// many questions reached the server and which cards are done. The fake reads its probability and
// status when a request comes in, so a test may set them after construction. The model's clock
// stands at kNow until a test moves it.
const QString kDecisions = QStringLiteral("/openai/v1/decisions");
const QString kListing = QStringLiteral("/gmail/v1/users/me/messages");
const QString kMe = QStringLiteral("me@firm.example");
const Timestamp kNow = Timestamp::fromUnixSeconds(1'800'000'000);

struct AnswerWorld : test::ServedModel {
    // server and model belong to the base class, so they already exist when these members are
    // initialised from them.
    test::FakeMailbox mailbox{server, kMe};
    GoogleAccount account = test::googleAccount(*model, kMe, true);
    // The model's "answers_it" probability; none: no such answer; a status
    // other than 200 fails the request.
    std::optional<double> probability = 0.9;
    int status = 200;
    std::vector<QString> inputs;
    std::vector<QString> queries;

    AnswerWorld() {
        agree(true);
        coreState(*model).exactNow = kNow;
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-test")},
                                         {QString(Keychain::slackUserToken), QStringLiteral("xoxp-test")}});
        sourcesState(*model).setGoogleAccounts({account});
        server.on("POST", kDecisions, [this](const test::FakeHttpServer::Request& r) {
            // Recorded before the status is looked at, so failed requests count as asked too; the
            // test of a failing model relies on this.
            inputs.push_back(r.json().value("input").toString());
            if (status != 200)
                return Reply::json(status, "{}");
            QJsonArray answers;
            // Without a probability the reply is still a valid 200 with an empty answers list,
            // which is a different case from a failed request.
            if (probability)
                answers.append(QJsonObject{{"type", "predicate"}, {"name", "answers_it"}, {"probability", *probability}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
        });
    }
    // Looks the card up afresh on each call, so it shows the present state. The id must be in the
    // model, because the result is dereferenced without a check.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
    bool closed(const QString& id) const { return card(id).status == Loop::Status::done; }
};

// The address is in mixed case on purpose: the sent mail below writes it in lower case, so a match
// has to ignore case. UDANA is the id that the mentions in the channel tests refer to.
Loop slackCard(const QString& id, const QString& channel, const QString& ts, Timestamp received) {
    Loop card = test::loop(id, Loop::Kind::reply, Loop::Source::slack);
    card.counterpart = QStringLiteral("Dana Reyes");
    card.counterpartEmail = QStringLiteral("Dana@Acme.example");
    card.title = QStringLiteral("Deck for Monday?");
    card.message = QStringLiteral("Can you send the deck for Monday?");
    card.receivedAt = received;
    card.slack = SlackRef{};
    card.slack->channel = channel;
    card.slack->ts = ts;
    card.slack->sender = QStringLiteral("UDANA");
    return card;
}

Loop mailCard(const QString& id, const QString& email, Timestamp received) {
    Loop card = test::loop(id);
    card.counterpart = QStringLiteral("Sam Ortiz");
    card.counterpartEmail = email;
    card.title = QStringLiteral("Budget");
    card.message = QStringLiteral("Is the budget approved?");
    card.receivedAt = received;
    card.gmail = GmailRef{};
    // Drops the six characters of "gmail:", so "gmail:t1" gives thread "t1". Ids passed in must
    // carry that prefix.
    card.gmail->threadId = id.mid(6);
    card.gmail->subject = QStringLiteral("Budget");
    return card;
}

// Cuts the time to whole seconds and adds a zero fraction: kNow becomes "1800000000.000000".
QString slackTs(Timestamp t) { return QString::number(qint64(t.unixSeconds())) + QStringLiteral(".000000"); }

// A plain message from the user, outside any thread and without a subtype; tests that need either
// one set it on the result.
SlackMessageEvent userMessage(const QString& channel, const QString& channelType, Timestamp at, const QString& text) {
    SlackMessageEvent e;
    e.channel = channel;
    e.channelType = channelType;
    e.user = QStringLiteral("UME");
    e.text = text;
    e.ts = slackTs(at);
    return e;
}

TEST(AnsweredElsewhere, VersionKeyAndQuestionInput) {
    // The fraction shows that the key cuts to whole seconds: 1700000000.9 gives 1700000000.
    Loop card = mailCard(QStringLiteral("gmail:t1"), QStringLiteral("sam@x.example"),
                         Timestamp::fromUnixSeconds(1'700'000'000.9));
    EXPECT_EQ(google::versionKey(card), QStringLiteral("gmail:t1@1700000000"));
    // Before the epoch the cut goes toward zero: -5.7 gives -5, where rounding down would give -6.
    card.receivedAt = Timestamp::fromUnixSeconds(-5.7);
    EXPECT_EQ(google::versionKey(card), QStringLiteral("gmail:t1@-5"));

    EXPECT_EQ(google::answerCheckInput(card, QStringLiteral("Yes, approved."), QStringLiteral("Slack")),
              QStringLiteral("Sam Ortiz asked the user by email:\n---\nBudget\n\nIs the budget approved?\n---\n\n"
                             "The user's later Slack message to Sam Ortiz:\n---\nYes, approved.\n---"));
    Loop slack = slackCard(QStringLiteral("slack:C1:1.0"), QStringLiteral("C1"), QStringLiteral("1.0"), kNow);
    // With no message the question falls back to the preview. That is 2002 characters here, so it
    // is cut to 2000 and gets an ellipsis.
    slack.message.reset();
    slack.preview = QString(2001, u'a') + QStringLiteral("é");
    // 2999 letters and an accented e make 3000 visible characters but 3001 UTF-16 units. The text
    // must come through whole, so the limit counts visible characters and does not split the
    // accent from its letter.
    const QStringList lines =
        google::answerCheckInput(slack, QString(2999, u'b') + QStringLiteral("e\u0301"), QStringLiteral("email"))
            .split(u'\n');
    // Nine lines leave no room for a title: the Slack question carries only the message text,
    // while the mail question above puts the subject first.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Dana Reyes asked the user on Slack:"));
    EXPECT_EQ(lines[2], QString(2000, u'a') + QStringLiteral("…"));
    // 3000 characters, the last one written with a combining accent.
    EXPECT_EQ(lines[7], QString(2999, u'b') + QStringLiteral("e\u0301"));
}

// The limit of 0.8 is inclusive. A failed request is reported as noAnswer, apart from notAnswered,
// so that a caller can tell "no" from "not known".
TEST(AnsweredElsewhere, OnlyAConfidentYesClosesAStillUnchangedCard) {
    struct Case {
        const char* name;
        std::optional<double> probability;
        int status;
        bool changed;
        AnswerCheckOutcome outcome;
    } const cases[] = {
        {"0.8 closes", 0.8, 200, false, AnswerCheckOutcome::closed},
        {"0.79 does not", 0.79, 200, false, AnswerCheckOutcome::notAnswered},
        {"no such answer", std::nullopt, 200, false, AnswerCheckOutcome::notAnswered},
        {"a new message meanwhile", 0.95, 200, true, AnswerCheckOutcome::notAnswered},
        {"the model failed", 0.95, 500, false, AnswerCheckOutcome::noAnswer},
    };
    for (const Case& c : cases) {
        AnswerWorld w;
        w.probability = c.probability;
        w.status = c.status;
        const Loop card = slackCard(QStringLiteral("slack:C1:1.0"), QStringLiteral("C1"), QStringLiteral("1.0"), kNow - 60);
        addLoop(*w.model, card);
        // Only the card in the model moves to kNow; the copy handed to closeIfAnswered keeps kNow
        // - 60. The mismatch must stop the close even at 0.95, because the answer was judged
        // against an older message.
        if (c.changed) changeLoop(*w.model, card.id, [](Loop& l) { l.receivedAt = kNow; });
        const AnswerCheckOutcome outcome = test::finish(google::closeIfAnswered(
            *w.model, card, QStringLiteral("Sent it."), QStringLiteral("email"), QStringLiteral("Answered by email")));
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(w.closed(card.id), c.outcome == AnswerCheckOutcome::closed) << c.name;
        if (c.outcome != AnswerCheckOutcome::closed)
            continue;
        EXPECT_EQ(w.card(card.id).resolution, QStringLiteral("Answered by email"));
        EXPECT_EQ(w.card(card.id).closedByJudgment, true);
        // One close leaves one activity entry, and the toast refers to that same entry by its id.
        ASSERT_EQ(listState(*w.model).activity().size(), 1u);
        const Activity& entry = listState(*w.model).activity().back();
        EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn);
        ASSERT_TRUE(coreState(*w.model).toast().has_value());
        EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{entry.id});
    }
}

// Here a low probability is what keeps the card open: below 0.5 the reply counts as partial, and
// 0.5 itself does not. The model is asked only if the card was a direct ask and the reply neither
// asks something back nor promises more, so the other rows expect no request at all.
TEST(AnsweredElsewhere, PartialReplyKeepsTheCardOpenOnlyBelowAHalf) {
    struct Case {
        const char* name;
        std::optional<double> directAsk;
        QString reply;
        double probability;
        bool asked;
        bool keptOpen;
    } const cases[] = {
        {"0.49 keeps it open", 0.8, QStringLiteral("The first part is done."), 0.49, true, true},
        {"0.5 lets it close", 0.8, QStringLiteral("The first part is done."), 0.5, true, false},
        {"direct ask 0.59", 0.59, QStringLiteral("The first part is done."), 0.1, false, false},
        {"no judgment", std::nullopt, QStringLiteral("The first part is done."), 0.1, false, false},
        {"asks something back", 0.8, QStringLiteral("Which version do you mean?"), 0.1, false, false},
        {"promises the rest", 0.8, QStringLiteral("I'll send the rest tomorrow."), 0.1, false, false},
        {"no need to reply, even with a question mark", 0.8,
         QStringLiteral("Done with the first part, no need to reply?"), 0.1, true, true},
    };
    for (const Case& c : cases) {
        AnswerWorld w;
        w.probability = c.probability;
        Loop card = mailCard(QStringLiteral("gmail:t1"), QStringLiteral("sam@x.example"), kNow - 3600);
        // Without a value the card gets no judgment at all, which must behave like a weak ask and
        // not fail.
        if (c.directAsk) {
            card.judgment = Judgment{};
            card.judgment->directAsk = *c.directAsk;
        }
        addLoop(*w.model, card);
        EmailMessage reply;
        reply.id = QStringLiteral("r1");
        reply.body = c.reply;
        // The result is true when the card is to stay open. No Gmail client is needed, because the
        // reply already has its body.
        const bool kept = test::finish(google::partlyAnswered(*w.model, card, reply, std::nullopt));
        EXPECT_EQ(kept, c.keptOpen) << c.name;
        EXPECT_EQ(w.inputs.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(w.card(card.id).why == QStringLiteral("You answered part of this"), c.keptOpen) << c.name;
        // Decided once: the same reply keeps it open without asking again.
        if (c.keptOpen) {
            EXPECT_TRUE(test::finish(google::partlyAnswered(*w.model, card, reply, std::nullopt))) << c.name;
            EXPECT_EQ(w.inputs.size(), 1u) << c.name;
        }
    }
}

TEST(AnsweredElsewhere, PartialReplyReadsAnEmptyBodyFromGmail) {
    AnswerWorld w;
    w.probability = 0.2;
    Loop card = mailCard(QStringLiteral("gmail:t1"), QStringLiteral("sam@x.example"), kNow - 3600);
    card.judgment = Judgment{};
    card.judgment->directAsk = 0.9;
    addLoop(*w.model, card);
    // The mailbox holds the text of r1, while the reply handed to the check has only the id.
    w.mailbox.add(test::FakeMail{"r1", "t1", kMe, "sam@x.example", "Re: Budget", "Approved the first half.",
                                 qint64(kNow.unixSeconds()) - 60, {"SENT"}, {}, "text/plain"});
    EmailMessage reply;
    reply.id = QStringLiteral("r1");
    // With an empty body and no client there is nothing to judge, so the answer is false and no
    // question is sent. This outcome is not remembered: the next call, for the same reply but with
    // a client, does ask.
    EXPECT_FALSE(test::finish(google::partlyAnswered(*w.model, card, reply, std::nullopt)));
    EXPECT_TRUE(w.inputs.empty());
    EXPECT_TRUE(test::finish(google::partlyAnswered(
        *w.model, card, reply, GmailClient(w.account.auth, envOf(*w.model).endpoints.gmail))));
    ASSERT_EQ(w.inputs.size(), 1u);
    EXPECT_TRUE(w.inputs.front().contains(QStringLiteral("Approved the first half.")));
}

// The probability stays at 0.9, so any card that is asked about also closes; one flag per row
// therefore covers both the request count and the final status. The day is measured from the
// card's message and not from the clock: an event at cardAt + 86400 lies 82800 seconds after kNow
// and still counts, while one second more does not.
TEST(AnsweredElsewhere, ChannelMessageCandidates) {
    const Timestamp cardAt = kNow - 3600;
    const QString cardTs = slackTs(cardAt);
    struct Case {
        const char* name;
        SlackMessageEvent event;
        bool asked;
    } const cases[] = {
        {"mentions the sender", userMessage("C1", "channel", kNow, "<@UDANA> here it is"), true},
        {"speaks to her by name", userMessage("C1", "channel", kNow, "Dana, sent it over"), true},
        {"neither", userMessage("C1", "channel", kNow, "Sent it over"), false},
        {"another channel", userMessage("C2", "channel", kNow, "<@UDANA> here it is"), false},
        {"more than a day later", userMessage("C1", "channel", cardAt + 86401, "<@UDANA> here"), false},
        {"exactly a day later", userMessage("C1", "channel", cardAt + 86400, "<@UDANA> here"), true},
        {"not later than the card's message", userMessage("C1", "channel", cardAt - 10, "<@UDANA> here"), false},
        {"inside a thread", [&] {
             SlackMessageEvent e = userMessage("C1", "channel", kNow, "<@UDANA> here");
             // The thread is the card's own, and even so this check leaves the message alone.
             e.threadTs = cardTs;
             return e;
         }(), false},
        {"a group message", userMessage("C1", "mpim", kNow, "<@UDANA> here"), false},
        {"a kept subtype", [&] {
             SlackMessageEvent e = userMessage("C1", "channel", kNow, "<@UDANA> here");
             // A shared file still carries the user's words, so this subtype is treated like a
             // plain message.
             e.subtype = QStringLiteral("file_share");
             return e;
         }(), true},
        {"another subtype", [&] {
             SlackMessageEvent e = userMessage("C1", "channel", kNow, "<@UDANA> here");
             e.subtype = QStringLiteral("channel_join");
             return e;
         }(), false},
    };
    for (const Case& c : cases) {
        AnswerWorld w;
        addLoop(*w.model,
                slackCard(QStringLiteral("slack:C1:") + cardTs, QStringLiteral("C1"), cardTs, cardAt));
        test::finish(google::checkChannelAnswers(*w.model, c.event));
        EXPECT_EQ(w.inputs.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(w.closed(QStringLiteral("slack:C1:") + cardTs), c.asked) << c.name;
        if (c.asked) {
            EXPECT_EQ(w.card(QStringLiteral("slack:C1:") + cardTs).resolution, QStringLiteral("Replied in Slack"));
        }
    }
}

// A probability of 0.3 closes nothing, so the cards stay open and only the memory of decided pairs
// can stop a repeated question.
TEST(AnsweredElsewhere, AtMostThreeAskedAndEachPairOnce) {
    AnswerWorld w;
    w.probability = 0.3;
    for (int i = 0; i < 4; ++i)
        addLoop(*w.model, mailCard(QStringLiteral("gmail:t%1").arg(i), QStringLiteral("Sam@X.example"),
                                   kNow - 600 + i));
    // Received ten seconds after the direct message, so that message cannot be an answer to it.
    // The next card belongs to another person. Neither is ever asked about, which is why the total
    // ends at four.
    addLoop(*w.model, mailCard(QStringLiteral("gmail:later"), QStringLiteral("sam@x.example"), kNow + 10));
    addLoop(*w.model, mailCard(QStringLiteral("gmail:else"), QStringLiteral("kim@x.example"), kNow - 600));
    // These three maps lead from the channel D1 to the user USAM and on to the mail address, which
    // is how a Slack message finds mail cards. The cards spell the address in another case.
    sourcesState(*w.model).slackDMPartners = {{QStringLiteral("D1"), QStringLiteral("USAM")}};
    sourcesState(*w.model).slackNames = {{QStringLiteral("USAM"), QStringLiteral("Sam Ortiz")}};
    sourcesState(*w.model).slackEmails = {{QStringLiteral("USAM"), QStringLiteral("sam@x.example")}};
    const SlackMessageEvent dm = userMessage("D1", "im", kNow, "Approved.");

    test::finish(google::checkDirectMessageAnswers(*w.model, dm));
    // Four cards qualify, but one run asks about three at most.
    ASSERT_EQ(w.inputs.size(), 3u);
    EXPECT_TRUE(w.inputs[0].startsWith(QStringLiteral("Sam Ortiz asked the user by email:")));
    // The fourth is asked next time; the three decided are not asked again.
    test::finish(google::checkDirectMessageAnswers(*w.model, dm));
    // Three from the first run and one from the second.
    EXPECT_EQ(w.inputs.size(), 4u);
    test::finish(google::checkDirectMessageAnswers(*w.model, dm));
    EXPECT_EQ(w.inputs.size(), 4u);
    // A direct message never runs the channel check.
    test::finish(google::checkChannelAnswers(*w.model, dm));
    EXPECT_EQ(w.inputs.size(), 4u);

    // No answer from the model ends the check after the first ask and
    // decides nothing.
    AnswerWorld failing;
    failing.status = 500;
    for (int i = 0; i < 3; ++i)
        addLoop(*failing.model,
                mailCard(QStringLiteral("gmail:t%1").arg(i), QStringLiteral("sam@x.example"), kNow - 600));
    sourcesState(*failing.model).slackDMPartners = sourcesState(*w.model).slackDMPartners;
    sourcesState(*failing.model).slackNames = sourcesState(*w.model).slackNames;
    sourcesState(*failing.model).slackEmails = sourcesState(*w.model).slackEmails;
    test::finish(google::checkDirectMessageAnswers(*failing.model, dm));
    // Three cards qualify, yet the first failure ends the run, so a model that is down is not
    // asked again for each card.
    EXPECT_EQ(failing.inputs.size(), 1u);
    // Nothing is stored as checked, so these pairs remain open for a later run.
    EXPECT_EQ(syncState(*failing.model).answerMailChecked.count(), 0);
}

// The Sent folder: listings recorded by query; two messages to Dana.
struct SentWorld : AnswerWorld {
    SentWorld() {
        server.on("GET", kListing, [this](const test::FakeHttpServer::Request& r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            // Keeps the search text and the page size together, so one comparison covers both.
            queries.push_back(q + QStringLiteral(" #") + r.query.queryItemValue(QStringLiteral("maxResults")));
            QJsonArray refs;
            // A search for one person finds s1 alone, while the wide listing finds both messages.
            // The after: time is not applied here; the tests check it in the recorded query
            // instead.
            if (q.startsWith(QStringLiteral("in:sent to:")))
                refs.append(QJsonObject{{"id", "s1"}, {"threadId", "x1"}});
            else
                refs = QJsonArray{QJsonObject{{"id", "s1"}, {"threadId", "x1"}},
                                  QJsonObject{{"id", "s2"}, {"threadId", "x2"}}};
            return Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact));
        });
        // Dana is the second of two recipients and is written in lower case, so the To line has to
        // be split into addresses and compared without regard to case.
        mailbox.add(test::FakeMail{"s1", "x1", kMe, "Kim <kim@b.example>, dana@acme.example", "Deck",
                                   "Here is the deck.", qint64(kNow.unixSeconds()) - 100, {"SENT"}, {}, "text/plain"});
        // Dana only in Bcc: not counted.
        mailbox.add(test::FakeMail{"s2", "x2", kMe, "kim@b.example", "Deck", "Deck attached.",
                                   qint64(kNow.unixSeconds()) - 50, {"SENT"}, {{"Bcc", "dana@acme.example"}}, "text/plain"});
    }
    void check() {
        test::finish(google::checkSentMailAnswers(
            *model, GmailClient(account.auth, envOf(*model).endpoints.gmail), kMe));
    }
};

// Two kinds of search take part: a look back for each card version, run once with that card's own
// address and time, and a wide listing over the waiting people, repeated on later runs.
TEST(AnsweredElsewhere, SentMailLooksBackOncePerVersionAndEveryFiveMinutes) {
    SentWorld w;
    w.probability = 0.5; // not answered: the cards stay and the runs repeat
    const Timestamp at = Timestamp::fromUnixSeconds(1'799'990'000);
    addLoop(*w.model,
            slackCard(QStringLiteral("slack:C1:a"), QStringLiteral("C1"), QStringLiteral("1.0"), at));
    // The same person in another spelling and 500 seconds later. She gets a second look back, but
    // the wide listing names her once, in lower case, and starts at the earlier card's time.
    Loop second = slackCard(QStringLiteral("slack:C2:b"), QStringLiteral("C2"), QStringLiteral("2.0"), at + 500);
    second.counterpartEmail = QStringLiteral("dana@acme.example");
    addLoop(*w.model, second);
    Loop other = slackCard(QStringLiteral("slack:C3:c"), QStringLiteral("C3"), QStringLiteral("3.0"), at + 900);
    // Braces and is: have a meaning in a Gmail search, so this address would change the query it
    // was put into. None of the expected queries contains it.
    other.counterpartEmail = QStringLiteral("{is:starred}@x.example");
    addLoop(*w.model, other);

    w.check();
    EXPECT_EQ(w.queries, (std::vector<QString>{
                             "in:sent to:Dana@Acme.example after:1799990000 #5",
                             "in:sent to:dana@acme.example after:1799990500 #5",
                             "in:sent after:1799990000 {to:dana@acme.example} #25",
                         }));
    // s1 is asked about for both of Dana's cards; s2 reached her by Bcc only.
    EXPECT_EQ(w.inputs.size(), 2u);
    // s1 turns up in all three listings but is fetched only once in the run.
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("s1")), 1);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("s2")), 1);

    w.queries.clear();
    // One second short of five minutes after the first run, so not even a listing is requested.
    coreState(*w.model).exactNow = kNow + 299;
    w.check();
    EXPECT_TRUE(w.queries.empty());

    // At exactly 300 seconds the check runs again. Both card versions have had their look back, so
    // only the wide listing is left.
    coreState(*w.model).exactNow = kNow + 300;
    w.check();
    EXPECT_EQ(w.queries, (std::vector<QString>{"in:sent after:1799990000 {to:dana@acme.example} #25"}));
    // Messages read before are not fetched again, and no pair is asked twice.
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("s1")), 1);
    EXPECT_EQ(w.inputs.size(), 2u);

    // A new message in a card's thread makes a new version, looked back again.
    w.queries.clear();
    // The version key contains the received time, so ten seconds are enough to make the card count
    // as new.
    changeLoop(*w.model, QStringLiteral("slack:C1:a"), [&](Loop& l) { l.receivedAt = at + 10; });
    coreState(*w.model).exactNow = kNow + 600;
    w.check();
    // The look back goes before the wide listing and starts at the new time, 1799990000 + 10.
    EXPECT_EQ(w.queries.front(), QStringLiteral("in:sent to:Dana@Acme.example after:1799990010 #5"));
    // A look back for a new version reads its messages again, even one that an earlier run has
    // fetched.
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("s1")), 2);
}

// The whole path at 0.85, above the limit of 0.8: the sent mail is found, read, judged and closes
// a card that came from Slack.
TEST(AnsweredElsewhere, SentMailAnswerClosesTheSlackCard) {
    SentWorld w;
    w.probability = 0.85;
    w.model->addLoop(slackCard(QStringLiteral("slack:C1:a"), QStringLiteral("C1"), QStringLiteral("1.0"),
                               Timestamp::fromUnixSeconds(1'799'990'000)));
    w.check();
    EXPECT_TRUE(w.closed(QStringLiteral("slack:C1:a")));
    EXPECT_EQ(w.card(QStringLiteral("slack:C1:a")).resolution, QStringLiteral("Answered by email"));
    // s1 matches both the look back and the wide listing, yet it leads to a single question; s2
    // leads to none.
    ASSERT_EQ(w.inputs.size(), 1u);
    EXPECT_TRUE(w.inputs.front().contains(QStringLiteral("The user's later email message to Dana Reyes:\n---\nHere is the deck.")));
}

} // namespace
} // namespace brx::answered_elsewhere
