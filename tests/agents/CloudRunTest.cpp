// Fixes in the cloud: the settings fact the service receives (every key,
// nulls written) and a card's cloud run, its state line and its page.
#include "agents/CloudRunStop.h"
#include "agents/FixesFact.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SyncState.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/PeopleBook.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::cloudrun {
namespace {

// Covers the two ends of a fix in the cloud. The first test follows the settings fact from empty
// preferences to a chosen tracker, auto-start settings and a cleared tracker, checking its JSON,
// when it is sent and what fromJson refuses. The second checks the words for each state of a run
// and which page links may be opened. The model's preferences, sync state and page-opening
// callback are set directly, so nothing leaves the process.
QString q(const char* s) { return QString::fromUtf8(s); }

TEST(FixesFact, WritesEveryKeyAndKeepsTheLastSevenDaysOfStarts) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    const Timestamp now = coreState(model).exactNow;
    // Compared as text, so the order of the keys and the written nulls are part of what is
    // checked. With no settings the cap is 5 and starts is an empty array, not null.
    EXPECT_EQ(agents::fixesFact(model, now).toJson(),
              R"({"v":1,"tracker":null,"target":null,"targetName":null,"agent":null,"delegateId":null,)"
              R"("linearRepo":null,"dailyCap":5,"starts":[]})");
    EXPECT_FALSE(agents::sendsFixesFact(model)) << "no tracker, never sent";

    coreState(model).mutatePrefs([](Preferences& p) {
        p.fixTracker = FixTracker{FiledIssue::Tracker::github, q("acme/app"), q("App")};
    });
    EXPECT_EQ(agents::fixesFact(model, now).toJson(),
              R"({"v":1,"tracker":"github","target":"acme/app","targetName":"App","agent":null,"delegateId":null,)"
              R"("linearRepo":null,"dailyCap":5,"starts":[]})")
        << "a tracker without auto-start settings";
    EXPECT_TRUE(agents::sendsFixesFact(model));

    const Timestamp at = Timestamp::fromUnixSeconds(1714555800); // 2024-05-01T09:30:00Z
    coreState(model).mutatePrefs([&](Preferences& p) {
        FixAutoStart start;
        start.agent = CodingAgent::codex;
        start.dailyCap = 3;
        start.repo = q("acme/api");
        // Measured from 2024-05-01T09:30Z: one hour ago and three days ago stay, eight days ago
        // falls outside the seven days. The two that stay are given newest first and must come out
        // oldest first.
        start.starts = {Timestamp{at.seconds - 3600}, Timestamp{at.seconds - 8 * 86400},
                        Timestamp{at.seconds - 3 * 86400}};
        // The settings are looked up under the tracker and its target joined by a colon, so they
        // apply to this one target only.
        p.fixAutoStart[q("github:acme/app")] = start;
    });
    const FixesFact fact = agents::fixesFact(model, at);
    EXPECT_EQ(fact.agent, q("codex"));
    EXPECT_EQ(fact.linearRepo, q("acme/api"));
    EXPECT_EQ(fact.dailyCap, 3);
    EXPECT_EQ(fact.starts, (std::vector<QString>{q("2024-04-28T09:30:00Z"), q("2024-05-01T08:30:00Z")}));
    // Writing and reading back must give an equal fact, which a field left out on either side
    // would break.
    EXPECT_EQ(FixesFact::fromJson(fact.toJson()), fact);

    // Cleared: still sent, once it was sent before.
    coreState(model).mutatePrefs([](Preferences& p) { p.fixTracker.reset(); });
    EXPECT_FALSE(agents::sendsFixesFact(model));
    // Once a fact has been sent, one with a null tracker must follow, or the receiver would go on
    // with the old settings.
    syncState(model).graph.sentFixes = true;
    EXPECT_TRUE(agents::sendsFixesFact(model));
    EXPECT_EQ(agents::fixesFact(model, at).tracker, std::nullopt);

    // Each of these must be refused whole: v, dailyCap and starts are required, the version must
    // be a whole number, and an agent that is present must be a string. The line after the loop
    // shows that the nullable keys may be missing.
    for (const char* stored : {R"({"dailyCap":5,"starts":[]})", R"({"v":1,"starts":[]})", R"({"v":1,"dailyCap":5})",
                               R"({"v":1,"dailyCap":5,"starts":[],"agent":7})", R"({"v":1.5,"dailyCap":5,"starts":[]})"})
        EXPECT_FALSE(FixesFact::fromJson(stored)) << stored;
    EXPECT_TRUE(FixesFact::fromJson(R"({"v":1,"dailyCap":5,"starts":[]})"));
}

TEST(CloudRun, StateLinesAndThePageOnlyOverHttps) {
    struct Row {
        const char* agent;
        CardWork::State state;
        const char* line;
    };
    // Known agents are shown by their display names, while "Devin" is printed just as given.
    // started and running share one wording, and "Stopped" names no agent.
    const Row rows[] = {
        {"claudeCode", CardWork::State::needsYou, "Claude Code needs you, in the cloud"},
        {"cursor", CardWork::State::ready, "Ready for review, from Cursor"},
        {"codex", CardWork::State::stopped, "Stopped"},
        {"grokBot", CardWork::State::failed, "Grok Bot's cloud run failed"},
        {"Devin", CardWork::State::running, "Devin on it, in the cloud"},
        {"codex", CardWork::State::started, "Codex on it, in the cloud"},
    };
    for (const Row& row : rows) {
        CardWork::Run run;
        run.agent = q(row.agent);
        run.state = row.state;
        EXPECT_EQ(agents::cloudLine(run), q(row.line)) << row.agent;
    }

    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    QStringList opened;
    // Stands in for opening a browser: it records the address and reports success, so the test can
    // see exactly which pages would have opened.
    agentsState(model).openServerRunPage = [&](const Url& url) {
        opened.append(url.text);
        return true;
    };
    // A null link leaves the run without a page, which is a different case from a link that is
    // refused.
    const auto card = [](const char* id, const char* link) {
        Loop l = test::loop(q(id), Loop::Kind::promise);
        CardWork work;
        work.run = CardWork::Run{q("cursor"), std::nullopt, CardWork::State::running, Timestamp{}, Timestamp{},
                                 link ? std::optional<QString>(q(link)) : std::nullopt};
        l.work = work;
        return l;
    };
    coreState(model).setLoops({card("secure", "https://cursor.com/agents/7"),
                               card("plain", "http://cursor.com/agents/7"), card("none", nullptr),
                               card("hostless", "https:///agents")});
    // Only the https link with a host opens. The http link, the missing one, the one with no host
    // and the id without a card must all do nothing.
    for (const char* id : {"secure", "plain", "none", "hostless", "gone"})
        agents::openRunPage(model, q(id));
    EXPECT_EQ(opened, QStringList{q("https://cursor.com/agents/7")});
}

} // namespace
} // namespace brx::cloudrun
