// Cards whose text came in as markup get it read again from Gmail: 30 a
// call, each message once unless Gmail failed for a passing reason, and only
// into a card that still shows that message.

#include "google/Reread.h"
#include "google/GoogleConnect.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kRereadOwner = QStringLiteral("me@firm.example");
// Card text that looks like this is what makes a card a candidate; tests compare against it to
// show that a card was left untouched.
const QString kMarkup = QStringLiteral("<div>Hello</div><p>See <a href=\"x\">this</a></p>");
const QString kMessages = QStringLiteral("/gmail/v1/users/me/messages/");

// The server and model come from the base class, which is built before these members, so the
// mailbox and the auth can use them in their initializers. Cards, account and mailbox share
// kRereadOwner so that they belong together.
struct RereadWorld : test::ServedModel {
    test::FakeMailbox mailbox{server, kRereadOwner};
    std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(*model);

    RereadWorld() {
        // Pacing has its own tests; here requests go at once.
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access")});
        GoogleAccount account;
        account.auth = auth;
        account.email = kRereadOwner;
        sourcesState(*model).setGoogleAccounts({account});
    }
    // An open card of the account showing message `id` with `text`.
    void addCard(const QString& id, const QString& text = kMarkup) {
        // The loop id, thread id and message id all derive from the one argument: "m1" gives
        // "gmail:t-m1" and "t-m1". The mailbox holds "Plain words m1" for it, so the text of a
        // card tells whether it was read again.
        Loop card = test::loop(QStringLiteral("gmail:t-") + id);
        card.message = text;
        card.gmail = GmailRef{};
        card.gmail->threadId = QStringLiteral("t-") + id;
        card.gmail->messageId = id;
        card.gmail->account = kRereadOwner;
        addLoop(*model, card);
        mailbox.add(test::FakeMail{id, card.gmail->threadId, QStringLiteral("Ana <ana@x.example>"), kRereadOwner,
                                   QStringLiteral("Hi"), QStringLiteral("Plain words ") + id, 1797000000, {}, {},
                                   QStringLiteral("text/plain")});
    }
    void reread() {
        test::finish(google::rereadCardMessages(*model, auth, envOf(*model).endpoints.gmail, kRereadOwner));
    }
    // Use it only with an id passed to addCard, as the found loop is dereferenced directly. A card
    // without a message reads as empty.
    QString text(const QString& id) const {
        return findLoop(*model, QStringLiteral("gmail:t-") + id)->message.value_or(QString());
    }
};

TEST(Reread, ThirtyACallInListOrderEachOnce) {
    RereadWorld w;
    // 35 cards need two calls: m0 to m29 in the first and m30 to m34 in the second.
    for (int i = 0; i < 35; ++i)
        w.addCard(QStringLiteral("m%1").arg(i));
    // This text holds no markup, so its message must not be fetched at all.
    w.addCard(QStringLiteral("clean"), QStringLiteral("Already plain text."));

    w.reread();
    EXPECT_EQ(w.text(QStringLiteral("m0")), QStringLiteral("Plain words m0"));
    EXPECT_EQ(w.text(QStringLiteral("m29")), QStringLiteral("Plain words m29"));
    // m30 is the first card past the limit and must still show its markup.
    EXPECT_EQ(w.text(QStringLiteral("m30")), kMarkup);
    w.reread();
    EXPECT_EQ(w.text(QStringLiteral("m34")), QStringLiteral("Plain words m34"));
    // By now nothing is left to read; a message fetched again here would show a count of 2 below.
    w.reread();
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(w.mailbox.fetches(QStringLiteral("m%1").arg(i)), 1) << i;
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("clean")), 0);
}

TEST(Reread, PassingFailuresAreTriedAgainOthersNotThisRun) {
    // The two 403 replies differ only in their body: the rate limit reason makes one a passing
    // failure, while the plain refusal is final. An answer that arrives but cannot be decoded is
    // final too.
    struct Case {
        const char* name;
        Reply reply;
        bool triedAgain;
    } const cases[] = {
        {"429", Reply::json(429, "{}"), true},
        {"503", Reply::json(503, "{}"), true},
        {"403 rate limit", Reply::json(403, R"({"error":{"errors":[{"reason":"rateLimitExceeded"}]}})"), true},
        {"no answer", Reply::close(), true},
        {"404", Reply::json(404, "{}"), false},
        {"403", Reply::json(403, R"({"error":"forbidden"})"), false},
        {"undecodable", Reply::json(200, R"({"nothing":1})"), false},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps messages marked as read in one from affecting the
        // next.
        RereadWorld w;
        w.addCard(QStringLiteral("m1"));
        // The canned reply takes the place of the mailbox's answer for this message alone.
        w.server.on("GET", kMessages + QStringLiteral("m1"), c.reply);
        w.reread();
        w.reread();
        // A lost connection is retried once by the network layer itself.
        EXPECT_EQ(w.mailbox.fetches(QStringLiteral("m1")) > 1, c.triedAgain) << c.name;
        // Whether or not it is tried again, a failure must leave the card's text as it was.
        EXPECT_EQ(w.text(QStringLiteral("m1")), kMarkup) << c.name;
    }
}

TEST(Reread, AStoredIdThatIsNoGmailIdIsMarkedUnsent) {
    RereadWorld w;
    // Joined to the messages path, this id would lead out of it to another resource, so it must
    // not be put into a request.
    w.addCard(QStringLiteral("../profile"));
    w.reread();
    // Marking the id keeps later calls from picking the card again, even though nothing was
    // fetched.
    EXPECT_TRUE(sourcesState(*w.model).messagesReread.contains(QStringLiteral("../profile")));
    EXPECT_EQ(w.text(QStringLiteral("../profile")), kMarkup);
}

TEST(Reread, ACardThatMovedOnOrAGoneAccountIsLeftAlone) {
    for (const bool accountGoes : {false, true}) {
        RereadWorld w;
        w.addCard(QStringLiteral("m1"));
        // The handler below answers in the mailbox's place, so the mail is built again here. Its
        // text differs from kMarkup, which would reveal a wrong write.
        const test::FakeMail mail{QStringLiteral("m1"), QStringLiteral("t-m1"), QStringLiteral("Ana <ana@x.example>"),
                                  kRereadOwner, QStringLiteral("Hi"), QStringLiteral("Plain"), 1797000000, {}, {},
                                  QStringLiteral("text/plain")};
        // While the message is read, a newer mail takes the card over, or the
        // account is disconnected.
        w.server.on("GET", kMessages + QStringLiteral("m1"), [&](const test::FakeHttpServer::Request&) {
            if (accountGoes)
                sourcesState(*w.model).setGoogleAccounts({});
            else
                changeLoop(*w.model, QStringLiteral("gmail:t-m1"),
                           [](Loop& l) { l.gmail->messageId = "m2"; });
            // The reply is valid in both cases, so only the changed state can explain why the text
            // is not replaced.
            return Reply::json(200, QJsonDocument(test::FakeMailbox::resource(mail)).toJson());
        });
        w.reread();
        // The card is found by its thread, which stays the same when its message becomes m2.
        EXPECT_EQ(w.text(QStringLiteral("m1")), kMarkup) << accountGoes;
        // The message counts as read although its text was not used, so it is not fetched again.
        EXPECT_TRUE(sourcesState(*w.model).messagesReread.contains(QStringLiteral("m1"))) << accountGoes;
    }
}

} // namespace
} // namespace brx
