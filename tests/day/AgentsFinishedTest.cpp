// Coding-agent sessions that stop close together: the burst's 60-second
// window from the latest card, the banner that takes the first card's place,
// its wording, and which sessions count as asking.

#include "day/AgentsFinished.h"
#include "day/NotificationGroups.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FinishedTogether.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::agents_finished_test {
namespace {

using test::q;

const Timestamp kStart{790000000};

Loop waiting(const char* session, const char* folder, std::optional<const char*> message = std::nullopt) {
    Loop l = test::loop(q("agent-wait:") + q(session), Loop::Kind::waiting, Loop::Source::claudeCode);
    l.why = q(folder);
    AgentRef agent;
    agent.sessionId = q(session);
    if (message)
        agent.detail = q(*message);
    l.agent = agent;
    return l;
}

struct FinishedWorld {
    test::ScopedLocale locale;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;

    FinishedWorld() {
        coreState(model).savingStopped = true;
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    // The session stops `at` seconds after the start; its card is raised first.
    const Notifier::Notification& stop(double at, const Loop& card, bool hasAsk = false) {
        test::setNow(model, Timestamp{kStart.seconds + at});
        if (!findLoop(model, card.id)) {
            std::vector<Loop> loops = coreState(model).loops();
            loops.push_back(card);
            coreState(model).setLoops(loops);
        }
        day::noteAgentFinished(model, card, hasAsk);
        return posted.back();
    }
    const FinishedTogether& burst() const { return *agentsState(model).finishedTogether; }
};

// Exactly 60 seconds after the latest joins the burst, and the window runs
// from the latest card; 60.001 seconds starts a new single notification.
TEST(AgentsFinished, TheWindowRunsSixtySecondsFromTheLatest) {
    FinishedWorld w;
    const Loop api = waiting("s1", "api"), web = waiting("s2", "web"), docs = waiting("s3", "docs");
    const Notifier::Notification first = w.stop(0, api);
    EXPECT_EQ(first.identifier, api.id);
    EXPECT_TRUE(first.group.empty());
    EXPECT_EQ(first.weight, Notifier::Weight::needsYou);
    EXPECT_FALSE(w.burst().banner.has_value());

    const Notifier::Notification banner = w.stop(60, web);
    EXPECT_TRUE(banner.identifier.startsWith(q("agents-finished:")));
    const QString uuid = banner.identifier.mid(16);
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(banner.group, (std::vector<QString>{api.id, web.id}));
    EXPECT_EQ(banner.weight, Notifier::Weight::again);
    EXPECT_EQ(banner.title, q("2 sessions finished"));
    EXPECT_EQ(banner.body, q("api and web"));
    EXPECT_EQ(listState(w.model).notifier->groups.at(banner.identifier),
              (std::vector<QString>{api.id, web.id}));

    const Notifier::Notification grown = w.stop(119, docs); // 59 s after the latest, 119 after the first
    EXPECT_EQ(grown.identifier, banner.identifier);
    EXPECT_EQ(grown.title, q("3 sessions finished"));
    EXPECT_EQ(w.burst().cards, (TextList{api.id, web.id, docs.id}));
    EXPECT_EQ(w.burst().lastAt, Timestamp{kStart.seconds + 119});

    const Notifier::Notification alone = w.stop(179.001, api);
    EXPECT_EQ(alone.identifier, api.id);
    EXPECT_FALSE(w.burst().banner.has_value());
    EXPECT_EQ(w.burst().cards, TextList{api.id});
}

// The same session twice does not count twice: alone again under its own id.
// When every earlier card was dealt with, the new card is alone and the
// banner id is dropped; a click on a banner whose cards are all closed finds
// no card.
TEST(AgentsFinished, RepeatsAndClosedCardsLeaveTheBurst) {
    FinishedWorld w;
    const Loop api = waiting("s1", "api"), web = waiting("s2", "web"), docs = waiting("s3", "docs");
    w.stop(0, api);
    const Notifier::Notification again = w.stop(10, api);
    EXPECT_EQ(again.identifier, api.id);
    EXPECT_EQ(w.burst().cards, TextList{api.id});

    const QString banner = w.stop(20, web).identifier;
    EXPECT_EQ(w.stop(30, api).identifier, banner); // api moves to the end
    EXPECT_EQ(w.burst().cards, (TextList{web.id, api.id}));

    for (const Loop& card : {api, web})
        changeLoop(w.model, card.id, [](Loop& l) { l.status = Loop::Status::done; });
    EXPECT_EQ(day::firstOpenCardOfGroup(w.model, banner), std::nullopt);
    EXPECT_EQ(w.stop(40, docs).identifier, docs.id);
    EXPECT_FALSE(w.burst().banner.has_value());
    EXPECT_EQ(w.burst().cards, TextList{docs.id});

    // A fresh burst gets a banner of its own.
    const Loop shop = waiting("s4", "shop");
    const QString next = w.stop(50, shop).identifier;
    EXPECT_TRUE(next.startsWith(q("agents-finished:")));
    EXPECT_NE(next, banner);
    EXPECT_EQ(day::firstOpenCardOfGroup(w.model, next), docs.id);
}

TEST(AgentsFinished, WordingCountsFoldersAndNamesTheAskers) {
    const test::ScopedLocale locale;
    const char* ask = "Shall I push it?";
    struct Case {
        std::vector<Loop> cards;
        const char* title;
        const char* body;
    } cases[] = {
        {{waiting("1", "api"), waiting("2", "web", ask)}, "2 sessions finished", "api and web · web has a question"},
        {{waiting("1", "web", ask), waiting("2", "api"), waiting("3", "web", ask)},
         "3 sessions finished",
         "web (2) and api · web has questions"},
        {{waiting("1", "api", ask), waiting("2", "web"), waiting("3", "web"), waiting("4", "docs", ask)},
         "4 sessions finished",
         "api, web (2), and docs · api and docs have questions"},
        {{waiting("1", "api"), waiting("2", "docs", "All done.")}, "2 sessions finished", "api and docs"},
        {{waiting("1", "web"), waiting("2", "web"), waiting("3", "api")}, "3 sessions finished", "web (2) and api"},
    };
    for (const Case& c : cases) {
        const day::FinishedTogetherText text = day::finishedTogetherWording(c.cards);
        EXPECT_EQ(text.title, q(c.title));
        EXPECT_EQ(text.body, q(c.body));
    }
}

TEST(AgentsFinished, AQuestionMarkAsksOnlyBeforeAnEnd) {
    struct Case {
        const char* message;
        bool asks;
    } cases[] = {
        {"Ship it?", true},       {"Ship it? Or wait", true},  {"Ship it?\nThen", true},
        {"(ship it?)", true},     {"\"Ship it?\"", true},      {"'Ship it?'", true},
        {"“Ship it?”", true},     {"‘Ship it?’", true},        {"**Ship it?**", true},
        {"_Ship it?_", true},     {"see ?q=1", false},         {"is x?2 or", false},
        {"a?b", false},           {"no question", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day::agentAsks(waiting("1", "api", c.message)), c.asks) << c.message;
    EXPECT_FALSE(day::agentAsks(test::loop(q("gmail:1"))));
}

} // namespace
} // namespace brx::agents_finished_test
