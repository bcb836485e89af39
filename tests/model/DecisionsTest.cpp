/*
 * Asks yes-or-no and multiple-choice questions of a fake HTTP server and checks which service is
 * called, what is sent, how the answer is split and which failures stop further requests for a
 * while. A test sets consent and keys on a DecisionsWorld, gives the server a reply for one path,
 * and then asks. Two clocks matter: the model's exactNow decides when a pause starts and ends,
 * while the world's clock drives the time-out.
 */
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"

#include "ai/AIPause.h"
#include "ai/Decisions.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ServedModel.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kOwnPath = QStringLiteral("/openai/v1/decisions");
const QString kRelayPath = QStringLiteral("/brenvix/api/ai/decisions");

// The served model, with its stored keys and one decisions question.
struct DecisionsWorld : test::ServedModel {
    // A key passed as nullopt gets no entry, while an empty string is stored as one. The client
    // cases need that difference to show that an empty session counts as none.
    void keys(std::optional<QString> own, std::optional<QString> session) {
        TextMap<QString> s;
        if (own)
            s[QString(Keychain::openaiApiKey)] = *own;
        if (session)
            s[QString(Keychain::brenvixSession)] = *session;
        sourcesState(*model).setSecrets(s);
    }
    // Sends one fixed question and waits for the end. No value comes back after a failed request
    // as well as during a pause, so tests tell these apart by the server's count or the sync
    // state.
    std::optional<DecisionsClient::Outcome> ask() {
        DecisionsClient::Question q{"predicate", "needs_reply", "The sender waits for an answer.", {}, {}};
        return test::finish(ai::askDecisions(*model, "Can you send the deck?", {q}));
    }
};

TEST(DecisionsTest, TheClientIsTheOwnKeyElseTheServiceAndNoneWithoutConsent) {
    // The own key wins even when there is a session. Without it the session is used, unless it is
    // empty or the hosted service is switched off. Without consent neither key gives a client.
    struct Case {
        bool agreed;
        std::optional<QString> own;
        std::optional<QString> session;
        bool hostedOff;
        const char* key; // null: no client
        QString path;
        const char* service;
    } cases[] = {
        {true, "sk-own", "sess", false, "sk-own", kOwnPath, "Decisions API"},
        {true, std::nullopt, "sess", false, "sess", kRelayPath, "Brenvix"},
        {true, std::nullopt, "sess", true, nullptr, {}, nullptr},
        {true, std::nullopt, "", false, nullptr, {}, nullptr},
        {true, std::nullopt, std::nullopt, false, nullptr, {}, nullptr},
        {false, "sk-own", "sess", false, nullptr, {}, nullptr},
    };
    for (const Case& c : cases) {
        DecisionsWorld w;
        w.agree(c.agreed);
        w.keys(c.own, c.session);
        // Stands in for settings fixed from outside: false switches the hosted service off, and
        // nullopt means the setting is not managed. The lambda refers to the loop's case, which
        // outlives the world made in the same round.
        listState(*w.model).managed = [&](const QString& key) -> std::optional<bool> {
            if (key == u"HostedAI" && c.hostedOff)
                return false;
            return std::nullopt;
        };
        const std::optional<DecisionsClient> client = ai::decisionsClient(*w.model);
        if (!c.key) {
            EXPECT_FALSE(client.has_value());
            // There is no client to look into here, so the round has to end before the checks that
            // read its fields.
            continue;
        }
        ASSERT_TRUE(client.has_value());
        EXPECT_EQ(client->apiKey, c.key);
        EXPECT_EQ(client->model, "gpt-6-luna");
        // The path is enough to tell the two services apart, so the rest of the address isn't
        // compared.
        EXPECT_EQ(client->endpoint.path(), c.path);
        EXPECT_EQ(client->service, c.service);
    }
}

TEST(DecisionsTest, OneRequestWithTheKeyInItsHeaderAndTheAnswersSplit) {
    DecisionsWorld w;
    w.agree(true);
    w.keys("sk-own", std::nullopt);
    // Three entries become one answer and one refusal. The second needs_reply is dropped, so the
    // probability is 0.8 and not 0.1. The unknown field "extra" and the null choice do no harm.
    w.server.on("POST", kOwnPath,
                FakeHttpServer::Reply::json(200, R"({"answers":[
                    {"type":"predicate","name":"needs_reply","probability":0.8,"extra":1},
                    {"type":"refusal","name":"kind"},
                    {"type":"predicate","name":"needs_reply","probability":0.1,"choice":null}]})"));
    // Set five seconds off the world's clock, so the check of modelAnsweredAt can tell which of
    // the two times was stored.
    coreState(*w.model).exactNow = Timestamp{w.world.clock.now().seconds + 5};
    DecisionsClient::Question choice{"choice", "kind", "What is it?", std::vector<DecisionsClient::Choice>{{"ask", "An ask"}, {"fyi", "News"}}, {}};
    const auto outcome = test::finish(ai::askDecisions(*w.model, "text", {
        {"predicate", "needs_reply", "Waits for an answer.", {}, {}}, choice}));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->answers.size(), 1u);
    EXPECT_EQ(outcome->answers.at("needs_reply").probability, 0.8);
    // A refused question is listed by name in a set of its own and has no entry among the answers.
    EXPECT_EQ(outcome->refused, std::set<QString>{"kind"});
    EXPECT_EQ(syncState(*w.model).modelAnsweredAt, coreState(*w.model).exactNow);

    ASSERT_EQ(w.server.requests().size(), 1u);
    const FakeHttpServer::Request& sent = w.server.requests().front();
    EXPECT_EQ(sent.header("Authorization"), "Bearer sk-own");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    // The body is compared as text, so the order of the fields counts too. A question without
    // choices sends no "choices" field at all, not a null or an empty list.
    EXPECT_EQ(sent.body,
              R"({"model":"gpt-6-luna","input":"text","questions":[{"type":"predicate","name":"needs_reply",)"
              R"("instructions":"Waits for an answer."},{"type":"choice","name":"kind","instructions":"What is it?",)"
              R"("choices":[{"value":"ask","description":"An ask"},{"value":"fyi","description":"News"}]}]})");

    // An answer missing its name fails the whole answer; a bad answer is no
    // outage and pauses nothing.
    w.server.on("POST", kOwnPath, FakeHttpServer::Reply::json(200, R"({"answers":[{"type":"predicate"}]})"));
    EXPECT_FALSE(w.ask().has_value());
    w.server.on("POST", kOwnPath, FakeHttpServer::Reply::json(200, R"({"answers":[]})"));
    // An empty list is still a valid answer: the outcome is there and holds nothing, unlike the
    // missing outcome just before.
    const auto empty = w.ask();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->answers.empty() && empty->refused.empty());
    EXPECT_FALSE(ai::modelPaused(*w.model));
}

using test::utc;

TEST(DecisionsTest, OutagesPauseTheRequestsAndBadAnswersDoNot) {
    // The clock starts at 23:30 so that the two kinds of pause end at different times: a daily
    // limit lasts until midnight UTC, the other outages 15 minutes, until 23:45. Both 429 replies
    // have the same status, so the error code in the body makes the difference. Replies 400 and
    // 401 pause nothing, with either key.
    struct Case {
        const char* name;
        bool ownKey;
        FakeHttpServer::Reply reply;
        std::optional<Timestamp> pausedUntil; // from 2026-12-16T23:30:00Z
    } cases[] = {
        {"daily limit", false, FakeHttpServer::Reply::json(429, R"({"error":"daily_limit"})"), utc("2026-12-17T00:00:00Z")},
        {"server error", false, FakeHttpServer::Reply::json(503, "{}"), utc("2026-12-16T23:45:00Z")},
        {"busy", false, FakeHttpServer::Reply::json(429, R"({"error":"busy"})"), utc("2026-12-16T23:45:00Z")},
        {"signed out", false, FakeHttpServer::Reply::json(401, "{}"), std::nullopt},
        {"refused", false, FakeHttpServer::Reply::json(400, "{}"), std::nullopt},
        {"own key outage", true, FakeHttpServer::Reply::json(503, "{}"), utc("2026-12-16T23:45:00Z")},
        {"own key refused", true, FakeHttpServer::Reply::json(400, "{}"), std::nullopt},
        {"connection lost", false, FakeHttpServer::Reply::close(), utc("2026-12-16T23:45:00Z")},
    };
    for (const Case& c : cases) {
        DecisionsWorld w;
        w.agree(true);
        // The session is there in every case. An own key goes before it, which is why the reply is
        // set on the own path for those cases.
        w.keys(c.ownKey ? std::optional<QString>("sk-own") : std::nullopt, "sess");
        w.server.on("POST", c.ownKey ? kOwnPath : kRelayPath, c.reply);
        // Must be set before the question is asked, since the end of the pause is counted from it.
        coreState(*w.model).exactNow = utc("2026-12-16T23:30:00Z");
        EXPECT_FALSE(w.ask().has_value()) << c.name;
        EXPECT_EQ(syncState(*w.model).modelPausedUntil, c.pausedUntil) << c.name;
        // A pause comes with its starting time and an error marked as coming from the AI. A
        // failure without a pause leaves no error on the list.
        if (c.pausedUntil) {
            EXPECT_EQ(syncState(*w.model).modelPausedAt, coreState(*w.model).exactNow) << c.name;
            EXPECT_EQ(listState(*w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::ai, {}}))
                << c.name;
        } else {
            EXPECT_FALSE(listState(*w.model).lastError().has_value()) << c.name;
        }
    }
}

TEST(DecisionsTest, NoRequestWhilePausedAndTheTimeOutIsThirtySeconds) {
    DecisionsWorld w;
    w.agree(true);
    w.keys(std::nullopt, "sess");
    w.server.on("POST", kRelayPath, FakeHttpServer::Reply::json(200, R"({"answers":[]})"));
    // The pause ends one second from now. Moving exactNow to that very moment is enough to let
    // requests through, so the end itself is no longer paused.
    syncState(*w.model).modelPausedUntil = Timestamp{coreState(*w.model).exactNow.seconds + 1};
    EXPECT_FALSE(w.ask().has_value());
    // A missing outcome alone could also mean a failed request. The count of zero shows that
    // nothing was sent.
    EXPECT_EQ(w.server.count(kRelayPath), 0);
    coreState(*w.model).exactNow = Timestamp{coreState(*w.model).exactNow.seconds + 1};
    EXPECT_TRUE(w.ask().has_value());
    EXPECT_EQ(w.server.count(kRelayPath), 1);

    // No answer: given up after 30 seconds, and counted as an outage.
    w.server.on("POST", kRelayPath, FakeHttpServer::Reply::hang());
    DecisionsClient::Question q{"predicate", "done", "It is done.", {}, {}};
    // Not finished at once, because the clock has to move while the request is open.
    auto pending = ai::askDecisions(*w.model, "x", {q});
    // The first request was the answered one above, so a count of 2 means this one has arrived.
    // Moving the clock earlier could let the time pass before the request was under way.
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kRelayPath) == 2; }));
    w.world.clock.advance(29.9);
    // Gives a timer that is already due the chance to fire. Without this, the check at 29.9
    // seconds would pass even if the time-out came too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pending.isReady());
    w.world.clock.advance(0.1);
    EXPECT_FALSE(test::finish(std::move(pending)).has_value());
    EXPECT_TRUE(ai::modelPaused(*w.model));
    // The message names the host that was asked, which here is the local test server.
    EXPECT_EQ(listState(*w.model).lastError(), "The request to 127.0.0.1 timed out.");
}

} // namespace
} // namespace brx
