#include "triage/CardTexts.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// ---- The channel a reply is posted in

Loop slackCard(const char* place) {
    Loop l = test::loop(QStringLiteral("slack:C1:1"), Loop::Kind::reply, Loop::Source::slack);
    SlackRef ref;
    ref.channel = QStringLiteral("C1");
    ref.ts = QStringLiteral("1.0");
    ref.place = q(place);
    l.slack = ref;
    return l;
}

Loop withAgentDraft(Loop l, AgentDraft::Via via, const char* place, std::optional<QString> person) {
    AgentDraft d;
    d.via = via;
    d.text = QStringLiteral("Shipped.");
    if (place) {
        SlackRef ref;
        ref.place = q(place);
        d.slack = ref;
    }
    d.slackPerson = std::move(person);
    l.agentDraft = d;
    return l;
}

Loop emailPromise(Loop l) {
    l.kind = Loop::Kind::promise;
    l.counterpartEmail = QStringLiteral("ann@acme.example");
    return l;
}

struct ChannelCase {
    const char* name;
    Loop card;
    std::optional<QString> channel;
};

class ChannelPostedIn : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelPostedIn, NamesTheChannelOrNone) {
    EXPECT_EQ(triage::channelPostedIn(GetParam().card), GetParam().channel);
}

const Loop agentCard = test::loop(QStringLiteral("agent:1"), Loop::Kind::handoff, Loop::Source::claudeCode);

INSTANTIATE_TEST_SUITE_P(
    CardTexts, ChannelPostedIn,
    ::testing::Values(
        ChannelCase{"Channel", slackCard("#design"), q("#design")},
        ChannelCase{"DirectMessage", slackCard("Ann Lee"), std::nullopt},
        ChannelCase{"EmailPromiseWithASlackReference", emailPromise(slackCard("#design")), std::nullopt},
        ChannelCase{"MailCard", test::loop(QStringLiteral("gmail:1")), std::nullopt},
        ChannelCase{"AgentDraftToAChannel", withAgentDraft(agentCard, AgentDraft::Via::slack, "#eng", {}), q("#eng")},
        ChannelCase{"AgentDraftToSlackAtLarge", withAgentDraft(agentCard, AgentDraft::Via::slack, nullptr, {}),
                    q("Slack")},
        ChannelCase{"AgentDraftToAPerson",
                    withAgentDraft(agentCard, AgentDraft::Via::slack, "#eng", QStringLiteral("Ann")), std::nullopt},
        ChannelCase{"AgentEmailDraft", withAgentDraft(agentCard, AgentDraft::Via::email, nullptr, {}), std::nullopt},
        // The agent's draft decides, not the card's own place.
        ChannelCase{"AgentEmailDraftOnASlackCard",
                    withAgentDraft(slackCard("#design"), AgentDraft::Via::email, nullptr, {}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The to-do window and notifications

TEST(CardTexts, OpenForTodo) {
    struct Case {
        Loop::Kind kind;
        Loop::Status status;
        bool open;
    };
    for (const Case& c : {Case{Loop::Kind::reply, Loop::Status::open, true},
                          Case{Loop::Kind::promise, Loop::Status::open, true},
                          Case{Loop::Kind::approval, Loop::Status::open, false},
                          Case{Loop::Kind::question, Loop::Status::open, false},
                          Case{Loop::Kind::reply, Loop::Status::sending, false},
                          Case{Loop::Kind::reply, Loop::Status::done, false}}) {
        Loop l = test::loop(QStringLiteral("a"), c.kind);
        l.status = c.status;
        EXPECT_EQ(triage::isOpenForTodo(l), c.open) << int(c.kind) << " " << int(c.status);
    }
}

TEST(CardTexts, WhatANotificationOpens) {
    using T = triage::NotificationTarget;
    Loop closed = test::loop(QStringLiteral("gmail:closed"));
    closed.status = Loop::Status::done;
    const std::vector<Loop> loops{test::loop(QStringLiteral("gmail:open")), closed,
                                  test::loop(QStringLiteral("shutdown:9"))};
    for (const auto& [id, target] : std::vector<std::pair<const char*, T>>{
             {"gmail:open", T::card},
             {"gmail:closed", T::gone},
             {"look-back", T::gone},
             {"gmail:never", T::gone},
             {"morning:9", T::dayRhythm},
             {"midday:9", T::dayRhythm},
             {"shutdown:9", T::dayRhythm},
             {"first-sync:me@work.example", T::dayRhythm},
             {"lastcall:9", T::gone}})
        EXPECT_EQ(triage::notificationTarget(q(id), loops), target) << id;
}

TEST(CardTexts, DraftsPausedSuffix) {
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(triage::draftsPausedSuffix(std::nullopt), "");
    const QDateTime fivePM(QDate(2026, 3, 2), QTime(17, 0), QTimeZone("America/New_York"));
    const Timestamp until = Timestamp::fromUnixSeconds(double(fivePM.toSecsSinceEpoch()));
    EXPECT_EQ(triage::draftsPausedSuffix(until), q(" · Drafts paused until 5:00 PM (today's limit)"));
}

// ---- The copies parked while a card is edited

Loop titled(const char* id, const char* title) {
    Loop l = test::loop(q(id));
    l.title = q(title);
    return l;
}

TEST(CardTexts, ParkedCopies) {
    AppModel model{test::modelEnv()};
    model.core().setLoops({titled("a", "First"), titled("b", "First")});
    int changes = 0;
    QObject::connect(&model.core(), &CoreState::deferredIncomingChanged, [&] { ++changes; });

    triage::deferIncoming(model, titled("a", "Second"));
    triage::deferIncoming(model, titled("a", "Third")); // replaces the earlier copy
    triage::deferIncoming(model, titled("b", "Second"));
    triage::deferIncoming(model, titled("new", "Brand new"));
    EXPECT_EQ(changes, 4);
    ASSERT_EQ(model.core().deferredIncoming().size(), 3u);
    EXPECT_EQ(model.core().deferredIncoming().at("a").title, "Third");

    // Taken: merged into the list now; dropped: gone without a trace.
    triage::takeDeferredIncoming(model, QStringLiteral("a"));
    triage::dropDeferredIncoming(model, QStringLiteral("b"));
    triage::takeDeferredIncoming(model, QStringLiteral("new"));
    EXPECT_EQ(model.findLoop(QStringLiteral("a"))->title, "Third");
    EXPECT_EQ(model.findLoop(QStringLiteral("b"))->title, "First");
    ASSERT_TRUE(model.findLoop(QStringLiteral("new")));
    EXPECT_TRUE(model.core().deferredIncoming().empty());
    EXPECT_EQ(changes, 7);

    // Nothing parked: nothing happens.
    triage::takeDeferredIncoming(model, QStringLiteral("a"));
    triage::dropDeferredIncoming(model, QStringLiteral("zzz"));
    EXPECT_EQ(changes, 7);
    EXPECT_EQ(model.core().loops().size(), 3u);
}

} // namespace
} // namespace brx
