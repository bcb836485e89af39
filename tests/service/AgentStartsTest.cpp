// Agent starts the service holds for the user's computers: the minute between
// passes, which starts this computer leaves, the single claim, the hand-over
// to the coding agent, and the reports.

#include "agents/AgentStartsTick.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"

#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/records/AgentStartOutcome.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kStarts = QStringLiteral("/brenvix/api/agents/starts");
QString claimPath(const char* id) { return kStarts + QLatin1Char('/') + QLatin1String(id) + QStringLiteral("/claim"); }
QString reportPath(const char* id) { return kStarts + QLatin1Char('/') + QLatin1String(id) + QStringLiteral("/taken"); }

struct Starts : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;

    Starts() {
        test::storeServiceSession(w);
        // A card Claude Code can take: a promise naming work, a folder, and
        // Claude Code heard from; the agents' links open nothing here.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.agentsHeardFrom = {QStringLiteral("claudeCode")};
            p.agentFolders = {QStringLiteral("/home/dana/app")};
        });
        Loop card;
        card.id = QStringLiteral("c1");
        card.kind = Loop::Kind::promise;
        card.title = QStringLiteral("Fix the build");
        coreState(model).setLoops({card});
        agentsState(model).claudeLinkHandler = true;
        agentsState(model).agentCommands = TextList{};
        agentsState(model).openClaudeLink = [this](const Url&) { return ++opened, false; };
    }
    int opened = 0;
    void waiting(const QByteArray& starts) { w.server.on("GET", kStarts, Reply::json(200, "{\"starts\":" + starts + "}")); }
    void pass() { test::finish(service::takeAgentStarts(model)); }
    // The outcome reported for `id`, as sent.
    QJsonObject reported(const char* id) const {
        for (const auto& r : w.server.requests())
            if (r.path == reportPath(id))
                return QJsonDocument::fromJson(r.body).object();
        return {};
    }
    std::vector<QString> paths() const {
        std::vector<QString> p;
        for (const auto& r : w.server.requests())
            p.push_back(r.path);
        return p;
    }
};

TEST_F(Starts, APassBeginsAtMostOnceAMinuteAndOnlyWhileStartsMayBeTaken) {
    waiting("[]");
    const Timestamp t0 = coreState(model).exactNow;
    const auto tickAt = [&](double seconds) {
        coreState(model).exactNow = t0 + seconds;
        service::agentStartsTick(model);
        ASSERT_TRUE(test::spinUntil([&] { return !agentsState(model).takingAgentStarts; }));
    };
    tickAt(0);
    tickAt(59);
    EXPECT_EQ(w.server.count(kStarts), 1);
    tickAt(60);
    EXPECT_EQ(w.server.count(kStarts), 2);

    // Demo mode: no pass, and the time is not taken, so the next tick asks.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    tickAt(130);
    EXPECT_EQ(w.server.count(kStarts), 2);
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    tickAt(131);
    EXPECT_EQ(w.server.count(kStarts), 3);

    // Without a renewal record nothing is asked.
    saveSecret(model, QString(), Keychain::brenvixRenewal);
    EXPECT_FALSE(service::mayTakeAgentStarts(model));
    tickAt(300);
    EXPECT_EQ(w.server.count(kStarts), 3);
}

TEST_F(Starts, EachStartIsLeftClaimedOrTakenElsewhere) {
    waiting(R"([
        {"id":"s1","cardId":"c1","agent":"grokBot"},
        {"id":"s2","cardId":"elsewhere","agent":"claudeCode"},
        {"id":"s3","cardId":"c1","agent":"codex"},
        {"id":"s4","cardId":"c1","agent":"claudeCode"},
        {"id":"s5","cardId":"c1","agent":"claudeCode"},
        {"id":"s6","cardId":"c1","agent":"claudeCode"},
        {"id":"s7","cardId":"c1","agent":"claudeCode"}])");
    agentsState(model).grokBotLinkHandler = true;
    w.server.on("POST", claimPath("s4"), Reply::json(409, R"({"error":"taken"})"));
    w.server.on("POST", claimPath("s5"), Reply::json(409, R"({"error":"conflict"})"));
    w.server.on("POST", claimPath("s6"), Reply::json(200, R"({"ok":false})"));
    w.server.on("POST", claimPath("s7"), Reply::json(200, R"({"ok":true})"));
    w.server.on("POST", reportPath("s7"), Reply::json(200, "{}"));
    pass();

    const AgentsState& a = agentsState(model);
    // Grok Bot is never taken from the service, even when installed.
    EXPECT_EQ(a.agentStartsLeft, (TextSet{"s1", "s2", "s3"}));
    EXPECT_EQ(w.server.count(claimPath("s1")) + w.server.count(claimPath("s2")) + w.server.count(claimPath("s3")), 0);
    EXPECT_EQ(a.agentStartsReported, (TextSet{"s4", "s7"}));
    EXPECT_TRUE(a.agentStartsToReport.empty());
    EXPECT_EQ(w.server.requests()[1].body, "{}");
    // The claimed start went to the coding agent, which did not open.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reported("s7"), (QJsonObject{{"started", false}, {"note", "Claude Code didn't open"}}));

    // The next pass claims again only what was skipped (the refused link
    // had its handler asked again, and found).
    agentsState(model).claudeLinkHandler = true;
    w.server.clearRequests();
    pass();
    EXPECT_EQ(paths(), (std::vector<QString>{kStarts, claimPath("s5"), claimPath("s6")}));
}

TEST_F(Starts, ACardGoneAfterTheClaimAndAFailedReport) {
    waiting(R"([{"id":"a","cardId":"c1","agent":"default"},{"id":"b","cardId":"c1","agent":"claudeCode"}])");
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = QStringLiteral("grokBot"); });
    agentsState(model).grokBotLinkHandler = true;
    w.server.on("POST", claimPath("b"), [&](const FakeHttpServer::Request&) {
        coreState(model).setLoops({});
        return Reply::json(200, R"({"ok":true})");
    });
    w.server.on("POST", claimPath("a"), Reply::json(200, R"({"ok":true})"));
    w.server.on("POST", reportPath("a"), Reply::json(200, "{}"));
    w.server.on("POST", reportPath("b"), Reply::json(500, "{}"));
    pass();
    // "default" with the user's own Grok Bot is claimed; the card of the
    // next start was gone once it was claimed.
    EXPECT_EQ(reported("a"), (QJsonObject{{"started", false}, {"note", "Grok Bot didn't open"}}));
    EXPECT_EQ(reported("b"), (QJsonObject{{"started", false}, {"note", "No such card on this computer"}}));
    const std::vector<QString> sent = paths();
    EXPECT_EQ(std::vector<QString>(sent.end() - 2, sent.end()), (std::vector<QString>{reportPath("a"), reportPath("b")}));
    EXPECT_TRUE(agentsState(model).agentStartsToReport.contains("b"));

    // The kept outcome goes again, without a new claim.
    w.server.clearRequests();
    w.server.on("POST", reportPath("b"), Reply::json(200, "{}"));
    pass();
    EXPECT_EQ(paths(), (std::vector<QString>{kStarts, reportPath("b")}));
    EXPECT_TRUE(agentsState(model).agentStartsToReport.empty());
    EXPECT_EQ(agentsState(model).agentStartsReported, (TextSet{"a", "b"}));
}

TEST_F(Starts, CopyingThePromptStartsNothingSoOnlyAnAgentHereIsClaimed) {
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = QStringLiteral("copy"); });
    agentsState(model).claudeLinkHandler = false;
    waiting(R"([{"id":"s1","cardId":"c1","agent":"default"}])");
    pass();
    EXPECT_EQ(agentsState(model).agentStartsLeft, (TextSet{"s1"}));
    EXPECT_EQ(w.server.count(claimPath("s1")), 0);

    // An agent whose link is here stands in for the copy.
    agentsState(model).claudeLinkHandler = true;
    waiting(R"([{"id":"s2","cardId":"c1","agent":"default"}])");
    w.server.on("POST", claimPath("s2"), Reply::json(200, R"({"ok":true})"));
    w.server.on("POST", reportPath("s2"), Reply::json(200, "{}"));
    pass();
    EXPECT_EQ(reported("s2"), (QJsonObject{{"started", false}, {"note", "Claude Code didn't open"}}));
}

TEST_F(Starts, DemoModeDuringAPassStopsClaimingButNotReporting) {
    waiting(R"([{"id":"s1","cardId":"c1","agent":"claudeCode"},{"id":"s2","cardId":"c1","agent":"claudeCode"}])");
    w.server.on("POST", claimPath("s1"), [&](const FakeHttpServer::Request&) {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
        return Reply::json(200, R"({"ok":true})");
    });
    w.server.on("POST", reportPath("s1"), Reply::json(200, "{}"));
    pass();
    EXPECT_EQ(w.server.count(claimPath("s2")), 0);
    EXPECT_EQ(w.server.count(reportPath("s1")), 1);
    EXPECT_FALSE(agentsState(model).takingAgentStarts);
}

TEST_F(Starts, AStartedOutcomeIsSentWithoutANote) {
    w.server.on("POST", reportPath("x"), Reply::json(200, "{}"));
    const BrenvixServer server = sourcesState(model).brenvixServer;
    EXPECT_TRUE(test::finish(server.reportAgentStart(service::serviceHttp(model), "x", {true, std::nullopt}, "T")));
    EXPECT_EQ(w.server.requests().back().body, R"({"started":true})");
    // An id that would name another resource is never sent.
    EXPECT_FALSE(test::finish(server.claimAgentStart(service::serviceHttp(model), "..", "T")));
    EXPECT_EQ(w.server.requests().size(), 1u);
}

} // namespace
} // namespace brx
