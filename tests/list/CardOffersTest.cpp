// What the panel offers for a card: its buttons, every touch on offer, the
// touches while a hand-off note is open, the coding-agent offers behind the
// fix and start buttons, the rewrites of a reply's draft and the line that
// says when the message came.
#include "agents/AgentLaunch.h"
#include "list/AgentEntries.h"
#include "list/CardOffers.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace brx {
namespace {

using test::q;
using Change = std::function<void(Loop&)>;
using T = PanelTouch::Case;
using B = PanelButton::Case;

constexpr qint64 kOffersDay = 86400;

class CardOffers : public ::testing::Test {
  protected:
    CardOffers() : model(world.env()) { test::setNow(model, world.clock.now()); }
    Loop card(Loop::Kind kind, const Change& change = {}, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(q("c"), kind, source);
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        l.receivedAt = model.core().exactNow;
        if (change)
            change(l);
        return l;
    }
    void canDraft() {
        model.core().mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        model.sources().setSecrets({{QString(Keychain::anthropicApiKey), q("sk-ant")}});
    }
    void reachable(std::initializer_list<CodingAgent> agents) {
        for (const CodingAgent a : agents) {
            if (a == CodingAgent::claudeCode) model.agents().claudeLinkHandler = true;
            if (a == CodingAgent::codex) model.agents().codexLinkHandler = true;
            if (a == CodingAgent::cursor) model.agents().cursorLinkHandler = true;
        }
    }
    Timestamp now() const { return model.core().exactNow; }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    test::ModelWorld world;
    AppModel model;
};

std::vector<QString> labels(const std::vector<list::RewriteOffer>& offers) {
    std::vector<QString> out;
    for (const auto& o : offers)
        out.push_back(o.label);
    return out;
}

TEST_F(CardOffers, ARepliesDraftCanBeRewrittenWithTheDelayNotedFromTheSecondDay) {
    canDraft();
    const auto drafted = [this](qint64 daysAgo) {
        return card(Loop::Kind::reply, [&](Loop& l) {
            l.draft = q("Sure, Thursday works.");
            l.receivedAt = now() - daysAgo * kOffersDay - 60;
        });
    };
    const std::vector<QString> three{q("Shorter"), q("Say no"), q("Not now")};
    EXPECT_EQ(labels(list::rewriteOffers(model, drafted(1))), three);
    std::vector<QString> four = three;
    four.insert(four.begin(), q("Note the delay"));
    EXPECT_EQ(labels(list::rewriteOffers(model, drafted(2))), four);
    EXPECT_EQ(list::rewriteOffers(model, drafted(2)).front().help,
              q("Rewrite the draft to open by owning that it's late"));

    Loop agentWrote = drafted(2);
    agentWrote.agentDraft = AgentDraft{};
    EXPECT_TRUE(list::rewriteOffers(model, agentWrote).empty()) << "an agent's draft is not rewritten here";
    Loop noDraft = drafted(2);
    noDraft.draft.reset();
    EXPECT_TRUE(list::rewriteOffers(model, noDraft).empty());
    EXPECT_TRUE(list::rewriteOffers(model, card(Loop::Kind::followUp, [](Loop& l) { l.draft = q("Any news?"); }))
                    .empty());
}

TEST_F(CardOffers, NoRewritesWithoutADrafter) {
    EXPECT_TRUE(list::rewriteOffers(model, card(Loop::Kind::reply, [](Loop& l) { l.draft = q("Yes."); })).empty());
}

TEST_F(CardOffers, TheWhenLineSaysWhoWroteLastOnAFollowUp) {
    const Timestamp today = now() - 60;
    const Timestamp yesterday = now() - kOffersDay;
    const Loop reply = card(Loop::Kind::reply, [&](Loop& l) { l.receivedAt = yesterday; });
    const Loop nudge = card(Loop::Kind::followUp, [&](Loop& l) { l.receivedAt = today; });
    EXPECT_TRUE(list::whenLine(model, reply).startsWith(u"Yesterday, ")) << list::whenLine(model, reply).toStdString();
    EXPECT_TRUE(list::whenLine(model, nudge).startsWith(u"You wrote today, ")) << list::whenLine(model, nudge).toStdString();
    const Loop older = card(Loop::Kind::followUp, [&](Loop& l) { l.receivedAt = now() - 3 * kOffersDay; });
    const QString line = list::whenLine(model, older);
    EXPECT_TRUE(line.startsWith(u"You wrote ") && line.at(10).isUpper()) << "a weekday keeps its capital: " << line.toStdString();
}

TEST_F(CardOffers, FixOffersAreEachReachableAgentsEntriesForACustomerReportOnly) {
    reachable({CodingAgent::claudeCode, CodingAgent::codex});
    const Loop report = card(Loop::Kind::reply, [](Loop& l) {
        l.judgment = Judgment{};
        l.judgment->report = CustomerReport::bug;
        l.gmail = GmailRef{};
    });
    std::vector<list::OfferEntry> expected;
    for (const CodingAgent a : agents::codingAgents(model, report))
        for (const auto& e : list::fixEntries(model, a, report))
            expected.push_back(e);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(list::fixOffers(model, report), expected);
    EXPECT_TRUE(list::fixOffers(model, card(Loop::Kind::reply)).empty()) << "not a report";
}

TEST_F(CardOffers, StartOffersNeedAnOpenCardAnAgentCanTake) {
    reachable({CodingAgent::claudeCode});
    const Loop promise = card(Loop::Kind::promise, [](Loop& l) { l.title = q("Fix the login crash"); });
    const std::vector<list::OfferEntry> offers = list::startOffers(model, promise);
    ASSERT_FALSE(offers.empty());
    EXPECT_TRUE(offers.front().title.startsWith(u"Fix")) << offers.front().title.toStdString();
    Loop done = promise;
    done.status = Loop::Status::done;
    EXPECT_TRUE(list::startOffers(model, done).empty());
    EXPECT_TRUE(list::startOffers(model, card(Loop::Kind::promise, {}, Loop::Source::claudeCode)).empty());
    EXPECT_TRUE(list::startOffers(model, card(Loop::Kind::reply)).empty());
}

} // namespace
} // namespace brx
