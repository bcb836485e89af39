#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "ai/AIClients.h"
#include "triage/TriageEngine.h"
#include "ai/AIPause.h"
#include "ai/ClaudeClient.h"
#include "ai/Decisions.h"
#include "ai/Drafter.h"
#include "ai/OpenAIClient.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "ai/AboutYou.h"
#include "tests/support/Async.h"
#include "tests/support/ServedModel.h"
#include "tests/support/ModelEnv.h"
#include "triage/Triage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;

// A model whose outside services are one fake server that answers every
// model API.
struct ClientsWorld : test::ServedModel {
    ClientsWorld() {
        const QByteArray responses = R"({"output":[{"type":"message","content":[{"type":"output_text","text":"Hi"}]}]})";
        server.on("POST", "/openai/v1/responses", FakeHttpServer::Reply::json(200, responses));
        server.on("POST", "/brenvix/api/ai/responses", FakeHttpServer::Reply::json(200, responses));
        server.on("POST", "/anthropic/v1/messages",
                  FakeHttpServer::Reply::json(200, R"({"content":[{"type":"text","text":"Hi"}]})"));
    }

};

TEST(AIClientsTest, TheDrafterIsTheOwnAnthropicKeyThenTheOwnOpenAIKeyThenTheRelayAndNoneWithoutConsent) {
    enum class Client { none, claude, openAI };
    const struct {
        const char* name;
        bool agreed;
        const char* anthropic;
        const char* openAI;
        const char* session;
        bool hostedOff;
        Client client;
        const char* path;    // where the request goes
        const char* service; // the OpenAI client's
        const char* key;
    } cases[] = {
        {"every key", true, "sk-ant", "sk-oai", "sess", false, Client::claude, "/anthropic/v1/messages", "", "sk-ant"},
        {"own keys, hosted AI off", true, "sk-ant", nullptr, "sess", true, Client::claude, "/anthropic/v1/messages", "",
         "sk-ant"},
        {"own OpenAI key", true, nullptr, "sk-oai", "sess", false, Client::openAI, "/openai/v1/responses", "OpenAI",
         "sk-oai"},
        {"session only", true, nullptr, nullptr, "sess", false, Client::openAI, "/brenvix/api/ai/responses", "Brenvix",
         "sess"},
        {"session, hosted AI off", true, nullptr, nullptr, "sess", true, Client::none, "", "", ""},
        {"empty session", true, nullptr, nullptr, "", false, Client::none, "", "", ""},
        {"nothing stored", true, nullptr, nullptr, nullptr, false, Client::none, "", "", ""},
        {"no consent", false, "sk-ant", "sk-oai", "sess", false, Client::none, "", "", ""},
    };
    for (const auto& c : cases) {
        ClientsWorld w;
        w.agree(c.agreed);
        coreState(*w.model).mutatePrefs([](Preferences& p) {
            p.draftModel = "claude-own";
            p.openAIDraftModel = "gpt-own";
        });
        TextMap<QString> secrets;
        if (c.anthropic)
            secrets[QString(Keychain::anthropicApiKey)] = c.anthropic;
        if (c.openAI)
            secrets[QString(Keychain::openaiApiKey)] = c.openAI;
        if (c.session)
            secrets[QString(Keychain::brenvixSession)] = c.session;
        sourcesState(*w.model).setSecrets(secrets);
        listState(*w.model).managed = [&](const QString& key) -> std::optional<bool> {
            return key == u"HostedAI" && c.hostedOff ? std::optional<bool>(false) : std::nullopt;
        };

        const std::optional<Drafter> drafter = ai::drafter(*w.model);
        if (c.client == Client::none) {
            EXPECT_FALSE(drafter.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(drafter.has_value()) << c.name;
        if (c.client == Client::claude) {
            const auto* claude = dynamic_cast<const ClaudeClient*>(drafter->model.get());
            ASSERT_NE(claude, nullptr) << c.name;
            EXPECT_EQ(claude->apiKey, c.key);
            EXPECT_EQ(claude->model, "claude-own");
        } else {
            const auto* openAI = dynamic_cast<const OpenAIClient*>(drafter->model.get());
            ASSERT_NE(openAI, nullptr) << c.name;
            EXPECT_EQ(openAI->apiKey, c.key) << c.name;
            EXPECT_EQ(openAI->model, "gpt-own");
            EXPECT_EQ(openAI->effort, "low");
            EXPECT_EQ(openAI->service, c.service);
        }

        // The request goes where the choice says, with the key in its header.
        EXPECT_EQ(test::finish(drafter->model->generate(w.http, "i", "x", AIFeature::reply)), "Hi") << c.name;
        ASSERT_EQ(w.server.requests().size(), 1u) << c.name;
        const FakeHttpServer::Request& sent = w.server.requests().front();
        EXPECT_EQ(sent.path, c.path) << c.name;
        if (c.client == Client::claude)
            EXPECT_EQ(sent.header("x-api-key"), c.key);
        else
            EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer ") + c.key);
        EXPECT_EQ(sent.json().contains("purpose"), QByteArray(c.service) == "Brenvix") << c.name;
    }
}

TEST(AIClientsTest, TheDrafterCarriesTheWritingRulesTheRoleSentenceAndTheLiveAboutMeNote) {
    ClientsWorld w;
    w.agree(true);
    sourcesState(*w.model).setSecrets({{QString(Keychain::openaiApiKey), "sk-oai"}});
    WritingMemory memory;
    memory.taught = TextList{"A"};
    memory.emailRules = {"B", "A"};
    memory.slackRules = {"C"};
    listState(*w.model).setWriting(memory);
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.role = "engineer";
        p.dataSharingVersion = 8;
    });
    listState(*w.model).setAboutYou("I run the platform team.");

    std::optional<Drafter> drafter = ai::drafter(*w.model);
    ASSERT_TRUE(drafter.has_value());
    EXPECT_EQ(drafter->emailRules, (TextList{"A", "B"}));
    EXPECT_EQ(drafter->slackRules, (TextList{"A", "C"}));
    EXPECT_EQ(drafter->about, "The user works as a software engineer.");
    EXPECT_FALSE(drafter->note.has_value());
    ASSERT_TRUE(people::sharedAboutYou(*w.model).has_value());
    EXPECT_EQ(test::finish(drafter->currentNote()), people::sharedAboutYou(*w.model));

    // Each drafter reads the settings of its moment.
    for (const char* role : {"other", "boss", ""}) {
        coreState(*w.model).mutatePrefs([&](Preferences& p) { p.role = QString::fromLatin1(role); });
        EXPECT_FALSE(ai::drafter(*w.model)->about.has_value()) << role;
    }
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.role.reset(); });
    EXPECT_FALSE(ai::drafter(*w.model)->about.has_value());
    EXPECT_EQ(ai::workRoleSentence(QString("sales")),
              "The user works in sales or partnerships, with customers and prospects.");

    // The note is read while the model exists, and none after.
    w.model.reset();
    EXPECT_FALSE(test::finish(drafter->currentNote()).has_value());
}

TEST(AIClientsTest, TheSortingEngineHasNoDecisionsWhilePausedAndItsCallbacksEndWithTheModel) {
    ClientsWorld w;
    w.agree(true);
    sourcesState(*w.model).setSecrets({{QString(Keychain::brenvixSession), "sess"}});
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.todoMode = true; });

    Triage running = ai::makeTriage(*w.model);
    ASSERT_TRUE(running.decisions.has_value());
    EXPECT_EQ(running.decisions->apiKey, "sess");
    EXPECT_EQ(running.decisions->endpoint, ai::decisionsClient(*w.model)->endpoint);
    EXPECT_TRUE(running.todoMode);
    EXPECT_EQ(running.about, people::sharedAboutYou(*w.model));

    syncState(*w.model).modelPausedUntil = Timestamp{coreState(*w.model).exactNow.seconds + 60};
    Triage paused = ai::makeTriage(*w.model);
    EXPECT_FALSE(paused.decisions.has_value());
    ASSERT_TRUE(paused.unavailable && paused.answered && paused.failed && paused.brenvixSignedOut);

    // The callbacks reach the model's pause bookkeeping.
    syncState(*w.model).modelPausedUntil.reset();
    EXPECT_FALSE(running.failed("m1"));
    EXPECT_FALSE(running.failed("m2"));
    EXPECT_TRUE(running.failed("m3"));
    EXPECT_TRUE(ai::modelPaused(*w.model));
    running.answered();
    EXPECT_TRUE(syncState(*w.model).triageMisses.empty());
    running.brenvixSignedOut(); // returns at once; the renewal runs later
    QCoreApplication::processEvents();

    // Once the model is gone they do nothing.
    w.model.reset();
    EXPECT_FALSE(running.failed("m4"));
    running.answered();
    running.unavailable(APIError::http("Brenvix", 503, "{}"));
    running.brenvixSignedOut();
    QCoreApplication::processEvents();
}

} // namespace
} // namespace brx
