// Connecting the meeting notes against a fake MCP server with its sign-in:
// the tokens kept under the connector's one item, the account's address,
// the events reported, a refused sign-in that keeps nothing, and signing
// out again.

#include "meetings/GranolaConnect.h"
#include "connectors/GranolaNotes.h"
#include "connectors/MCPClient.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/records/MeetingNotes.h"
#include "model/records/TrackedUsage.h"

#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::granola_connect_test {
namespace {

using Reply = test::FakeHttpServer::Reply;

// The order of the members matters. The HTTP client and the browser take the clock of
// `modelWorld`, and `model` comes last so that it is destroyed first, while the store and client
// its environment points to still exist.
struct World {
    test::LoopbackSignInAllowed loopback;
    test::FakeSecretStore store;
    test::ModelWorld modelWorld;
    HttpClient http{modelWorld.clock};
    test::FakeMCPWithSignIn server;
    test::FakeBrowser browser{modelWorld.clock};
    ModelHolder model;

    explicit World(const test::SignInSetup& setup) : server(setup) {
        store.install();
        AppModelEnv env = modelWorld.env();
        env.secrets = &store;
        env.http = &http;
        model = makeModel(env);
        // Replaces the model's connector with one that talks to the fake server; it has to happen
        // before a test connects.
        dayState(*model).granola =
            test::granolaNotesAt(server.http.url(QStringLiteral("/mcp")).toString(), http, modelWorld.clock);
        // Each tool call gets this same answer, whichever tool it names. The address sits inside a
        // sentence, so the connector has to pick it out from between the angle brackets.
        server.methods[QStringLiteral("tools/call")] = [](const test::FakeMCPServer::Request& r) {
            return Reply::json(200, test::rpcAnswer(r, QJsonObject{{"content", QJsonArray{QJsonObject{
                                                                      {"type", "text"},
                                                                      {"text", "Signed in as Dana <dana@acme.com>"}}}}}));
        };
        // Acts as a user who approves at once: as soon as the sign-in page opens, the browser
        // follows the redirect with a code. A test that needs another user replaces this.
        browser.onOpen = [this](const QUrl& page) {
            browser.browse({test::FakeBrowser::redirectWithCode(page, QStringLiteral("code-1"))});
        };
    }
    // Gives the properties of each event with this name, in the order tracked, so its size also
    // shows an event reported twice.
    std::vector<UsageProperties> usage(const char* name) const {
        std::vector<UsageProperties> found;
        for (const TrackedUsage& u : usageTracked(*model))
            if (u.name == QLatin1StringView(name))
                found.push_back(u.properties);
        return found;
    }
    // A source without a health entry counts as not failing.
    bool granolaFailing() const {
        const auto& health = listState(*model).health();
        const auto it = health.find(ErrorSource{ErrorSource::Kind::granola, {}});
        return it != health.end() && it->second.isFailing();
    }
};

// Both cases get as far as the token request and differ only in its reply, so whatever differs
// afterwards comes from that reply.
TEST(GranolaConnect, ASignInKeepsItsTokensReadsTheAddressAndARefusalKeepsNothing) {
    struct Case {
        const char* name;
        Reply tokens;
        bool connected;
    };
    const std::vector<Case> cases{
        {"signed in", Reply::json(200, R"({"access_token":"access-1","refresh_token":"refresh-1","expires_in":3600})"),
         true},
        {"token refused", Reply::json(400, R"({"error":"invalid_grant"})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SignInSetup setup;
        // Must be set before the World is built, since the server takes the setup in its
        // constructor.
        setup.tokens = c.tokens;
        World w(setup);
        test::finish(meetings::connectMeetingNotes(*w.model));
        EXPECT_EQ(dayState(*w.model).granolaConnected(), c.connected);
        // One item holds the whole sign-in; after a refusal there must be no item at all, not an
        // empty one.
        EXPECT_EQ(w.store.items().count(QString(Keychain::granolaTokens)), c.connected ? 1u : 0u);
        EXPECT_EQ(w.granolaFailing(), !c.connected);
        if (c.connected) {
            EXPECT_EQ(dayState(*w.model).granolaEmail(), QStringLiteral("dana@acme.com"));
            const std::vector<UsageProperties> connected{{{QStringLiteral("service"), QStringLiteral("granola")}}};
            // Comparing the whole list also checks that the event came exactly once and carries
            // nothing but the service.
            EXPECT_EQ(w.usage("account_connected"), connected);
            EXPECT_TRUE(w.usage("account_connect_failed").empty());
            // The address is asked with the new tokens.
            const std::vector<test::FakeMCPServer::Request> calls = w.server.posts(QStringLiteral("tools/call"));
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].json()["params"].toObject()["name"].toString(), u"get_account_info");
        } else {
            EXPECT_EQ(dayState(*w.model).granolaEmail(), std::nullopt);
            EXPECT_TRUE(w.usage("account_connected").empty());
            // The server's "invalid_grant" is not passed on; the event says only "other".
            const std::vector<UsageProperties> failed{
                {{QStringLiteral("service"), QStringLiteral("granola")}, {QStringLiteral("reason"), QStringLiteral("other")}}};
            EXPECT_EQ(w.usage("account_connect_failed"), failed);
            // Without tokens the address must not be asked for.
            EXPECT_TRUE(w.server.posts(QStringLiteral("tools/call")).empty());
        }
    }
}

// The user left the first sign-in's tab and pressed Connect again: the
// newer sign-in ends the older one's wait and alone says how it went.
TEST(GranolaConnect, ASecondSignInTakesOverAndTheFirstReportsNothing) {
    World w(test::SignInSetup{});
    // The first page gets no answer, like a tab left open. Only from the second page on does the
    // browser return with a code.
    w.browser.onOpen = [&w](const QUrl& page) {
        if (w.browser.opened.size() > 1)
            w.browser.browse({test::FakeBrowser::redirectWithCode(page, QStringLiteral("code-2"))});
    };
    // A QCoro task starts running when it is called, so this sign-in is already under way while
    // the test goes on. It is kept in order to be awaited below.
    QCoro::Task<void> first = meetings::connectMeetingNotes(*w.model);
    // The second Connect must come only after the first has opened its page; otherwise the first
    // wouldn't yet be waiting for the browser.
    ASSERT_TRUE(test::spinUntil([&] { return w.browser.opened.size() == 1; }));
    test::finish(meetings::connectMeetingNotes(*w.model));
    // The older task has to end as well, though its page was never answered. If the newer sign-in
    // didn't end its wait, the test would be held up here.
    test::finish(std::move(first));
    EXPECT_TRUE(dayState(*w.model).granolaConnected());
    EXPECT_FALSE(w.granolaFailing());
    // Two tasks ended but there is one event, and the older one is not reported as a failure
    // either.
    EXPECT_EQ(w.usage("account_connected").size(), 1u);
    EXPECT_TRUE(w.usage("account_connect_failed").empty());
}

TEST(GranolaConnect, SigningOutForgetsTheTokensAndTheAddress) {
    World w(test::SignInSetup{});
    test::finish(meetings::connectMeetingNotes(*w.model));
    ASSERT_TRUE(dayState(*w.model).granolaConnected());
    // Held across the sign-out, so that the tokens in memory can be checked as well as those in
    // the store.
    const std::shared_ptr<MCPAuth> auth = dayState(*w.model).granola->client()->auth();
    // Without this check the test could pass on a sign-in that never had any tokens.
    ASSERT_TRUE(auth->hasCredentials());

    test::finish(meetings::disconnectMeetingNotes(*w.model));
    EXPECT_FALSE(dayState(*w.model).granolaConnected());
    EXPECT_EQ(dayState(*w.model).granolaEmail(), std::nullopt);
    EXPECT_FALSE(auth->hasCredentials());
    EXPECT_EQ(w.store.items().count(QString(Keychain::granolaTokens)), 0u);
}

TEST(GranolaConnect, AConnectDropsOnlyFailedNotes) {
    World w(test::SignInSetup{});
    const Timestamp now = coreState(*w.model).exactNow;
    // One failed entry and one found entry, both with the same time, so age can't be what decides
    // which one goes.
    dayState(*w.model).setMeetingNotes(
        {{QStringLiteral("meeting:m1"), MeetingNotes::failed(now)},
         {QStringLiteral("person:ana@x.com"), MeetingNotes::found(QStringLiteral("Old"), now)}});
    test::finish(meetings::connectMeetingNotes(*w.model));
    ASSERT_TRUE(dayState(*w.model).granolaConnected());
    // The whole map is compared, so the kept entry must also have its text and time unchanged.
    const TextMap<MeetingNotes> left{{QStringLiteral("person:ana@x.com"), MeetingNotes::found(QStringLiteral("Old"), now)}};
    EXPECT_EQ(dayState(*w.model).meetingNotes(), left);
}

TEST(GranolaConnect, WithoutTheConnectorItFailsAsNotConnected) {
    World w(test::SignInSetup{});
    // Connecting must cope with a missing connector: it ends normally, marks the source as failing
    // and reports one failed connect.
    dayState(*w.model).granola = nullptr;
    test::finish(meetings::connectMeetingNotes(*w.model));
    EXPECT_FALSE(dayState(*w.model).granolaConnected());
    EXPECT_TRUE(w.granolaFailing());
    EXPECT_EQ(w.usage("account_connect_failed").size(), 1u);
    // The failure comes before any page is opened.
    EXPECT_TRUE(w.browser.opened.empty());
}

} // namespace
} // namespace brx::granola_connect_test
