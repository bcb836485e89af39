#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include "ai/Drafter.h"
#include "sending/Drafting.h"
#include "foundation/Keychain.h"
#include "tests/support/Async.h"
#include "tests/support/GmailJson.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/RelayAnswer.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kRelayPath = QStringLiteral("/brenvix/api/ai/responses");

// A model drafting through the relay, with a mail card from Ana and a Slack
// card from Bo.
struct CardWorld : test::ServedModel {
    CardWorld() {
        agree(true);
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        sourcesState(*model).setGoogleAccounts(
            {test::googleAccount(*model, QStringLiteral("mo@x.com"), true)});
        // The mail card's thread as Gmail gives it; the draft reads it first.
        server.on("GET", "/gmail/v1/users/me/threads/t1",
                  FakeHttpServer::Reply::json(200, test::gmailThreadJson({test::gmailMessageJson(
                                                       "m1", "Ana <ana@acme.com>", "mo@x.com",
                                                       "Could we meet on Friday?")})));
        coreState(*model).mutatePrefs([](Preferences& p) { p.firstName = "Mo"; });
        Loop mail = test::requiredOnlyLoop();
        mail.id = "gmail:m1";
        mail.message = QStringLiteral("Could we meet on Friday?");
        mail.counterpartEmail = QStringLiteral("ana@acme.com");
        mail.gmail = GmailRef{};
        mail.gmail->threadId = "t1";
        mail.gmail->messageId = "m1";
        mail.gmail->replyTo = "ana@acme.com";
        Loop slack = test::requiredOnlyLoop();
        slack.id = "slack:C1:1.5";
        slack.source = LoopSource::slack;
        slack.counterpart = "Bo";
        slack.message = QStringLiteral("Is the deck ready?");
        slack.slack = SlackRef{};
        slack.slack->channel = "C1";
        slack.slack->ts = "1.5";
        slack.slack->place = "#launch";
        coreState(*model).setLoops({mail, slack});
    }
    QJsonObject sent() const { return server.requests().back().json(); }
};

TEST(CardDraftTest, ACardsDraftIsWrittenWithTheReplyPromptAndKeepsItsGistAndStance) {
    CardWorld w;
    w.server.on("POST", kRelayPath,
                test::relayAnswer("Hi Ana,\nFriday works.\nMo\nGist: Ana needs a time to meet\nStance: commits - Says yes "
                            "to Friday"));
    test::finish(ai::requestDraft(*w.model, "gmail:m1"));
    const Loop& card = *findLoop(*w.model, "gmail:m1");
    EXPECT_EQ(card.draft, "Hi Ana,\nFriday works.\nMo");
    EXPECT_EQ(card.gist, "Ana needs a time to meet.");
    ASSERT_TRUE(card.stance.has_value());
    EXPECT_EQ(card.stance->text, "Says yes to Friday");
    EXPECT_EQ(card.stance->draft, *card.draft);

    const QJsonObject body = w.sent();
    EXPECT_EQ(body.value("feature"), "reply");
    EXPECT_TRUE(body.value("instructions").toString().startsWith(Drafter::emailReplyRules() + u'\n'));
    const QString input = body.value("input").toString();
    EXPECT_TRUE(input.startsWith("The user is Mo <mo@x.com>.\n\nThread, oldest first:\n\n---\nFrom: Ana "
                                 "<ana@acme.com>\nDate: "));
    EXPECT_TRUE(input.contains("\n\nCould we meet on Friday?\n---\n\nWrite the user's reply to the latest message."));

    // A Slack message is answered with the Slack reply prompt.
    w.server.on("POST", kRelayPath, test::relayAnswer("Almost, tomorrow."));
    test::finish(ai::requestDraft(*w.model, "slack:C1:1.5"));
    EXPECT_EQ(findLoop(*w.model, "slack:C1:1.5")->draft, "Almost, tomorrow.");
    EXPECT_EQ(w.sent().value("feature"), "reply_slack");
    EXPECT_TRUE(w.sent().value("input").toString().startsWith(
        "The user, Mo, got this Slack message (#launch) from Bo:\n\n---\nIs the deck ready?\n---\n\nWrite the user's "
        "reply."));
}

} // namespace
} // namespace brx
