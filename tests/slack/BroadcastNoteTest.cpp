/*
 * Checks when a Slack thread reply may also be announced to its channel, and the note that tells
 * how many people this reaches. The plain test feeds hand-built cards straight to the functions
 * that pick the channel and word the note. The fixture tests put a card in the model, flip its
 * switch by id and read the card back, with a fake HTTP server answering the member count request.
 * That request runs as a task, so a test must wait for it before expecting a number.
 */
#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"

#include "slack/BroadcastNote.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::broadcast_note {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kInfo = QStringLiteral("/slack/api/conversations.info");

Loop threadReply(const QString& place = QStringLiteral("#design")) {
    Loop l = test::loop("slack:C1:1.0", Loop::Kind::reply, Loop::Source::slack);
    // The third value marks the reply as being in a thread; with std::nullopt there, no channel is
    // offered.
    l.slack = SlackRef{"C1", "2.0", QString("1.0"), place};
    return l;
}

TEST(BroadcastChannel, OnlyOpenThreadRepliesInAChannel) {
    EXPECT_EQ(broadcastChannel(threadReply()), "#design");
    Loop followUp = threadReply();
    followUp.kind = Loop::Kind::followUp;
    EXPECT_EQ(broadcastChannel(followUp), "#design");

    // Each entry stores a copy of the loop, so l can be changed and reused for the next case
    // without altering earlier ones.
    std::vector<std::pair<const char*, Loop>> none;
    Loop l = threadReply();
    l.slack = SlackRef{"C1", "2.0", std::nullopt, "#design"};
    none.emplace_back("not in a thread", l);
    l = threadReply();
    l.status = Loop::Status::sending;
    none.emplace_back("sending", l);
    l.status = Loop::Status::done;
    none.emplace_back("closed", l);
    l = threadReply();
    l.kind = Loop::Kind::waiting;
    none.emplace_back("waiting", l);
    l.kind = Loop::Kind::promise;
    none.emplace_back("promise", l);
    l = threadReply();
    l.agentDraft = AgentDraft{};
    none.emplace_back("agent draft", l);
    none.emplace_back("direct message", threadReply(QStringLiteral("Direct message")));
    none.emplace_back("no Slack", test::loop("gmail:1"));
    for (const auto& [what, loop] : none)
        EXPECT_EQ(broadcastChannel(loop), std::nullopt) << what;

    // The note still shows once the card is no longer open.
    l = threadReply();
    l.status = Loop::Status::done;
    l.slack->broadcast = true;
    EXPECT_EQ(broadcastNote(l), "Notifies everyone in #design");
}

class SlackBroadcast : public ::testing::Test, protected test::ServedModel {
protected:
  SlackBroadcast() {
      // Without this token, switching on starts no request and returns no task.
      sourcesState(*model).setSecrets({{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-b")}});
  }
  // Looks the card up anew on each call, so checks see the latest state. The list must not be
  // empty.
  const Loop& card() const { return coreState(*model).loops().front(); }
  // A failed ASSERT here leaves only this helper, and the calling test carries on.
  void waitFor(const std::optional<TaskHandle>& task) {
      ASSERT_TRUE(task.has_value());
      ASSERT_TRUE(test::spinUntil([&] { return !task->isRunning(); }));
    }
};

TEST_F(SlackBroadcast, SwitchingOnFetchesTheCountOnce) {
    coreState(*model).setLoops({threadReply()});
    server.on("GET", kInfo, Reply::json(200, R"({"ok":true,"channel":{"id":"C1","num_members":42}})"));
    const auto task = slack::setSlackBroadcast(*model, "slack:C1:1.0", true);
    // The switch takes effect before the reply is awaited, so the note first appears without a
    // number.
    EXPECT_EQ(broadcastNote(card()), "Notifies everyone in #design");
    waitFor(task);
    EXPECT_EQ(broadcastNote(card()), "Notifies all 42 in #design");
    // Must stop the test on a mismatch, since the next lines index the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].query.queryItemValue("channel"), "C1");
    EXPECT_EQ(server.requests()[0].query.queryItemValue("include_num_members"), "true");

    // Off: the note goes, the count stays; on again asks nothing.
    EXPECT_FALSE(slack::setSlackBroadcast(*model, "slack:C1:1.0", false));
    // Switching off clears the value instead of storing false.
    EXPECT_EQ(card().slack->broadcast, std::nullopt);
    EXPECT_EQ(broadcastNote(card()), std::nullopt);
    EXPECT_EQ(card().slack->members, 42);
    EXPECT_FALSE(slack::setSlackBroadcast(*model, "slack:C1:1.0", true));
    EXPECT_EQ(broadcastNote(card()), "Notifies all 42 in #design");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SlackBroadcast, NoRequestOrNoNumberKeepsTheWordingWithoutANumber) {
    Loop demo = threadReply();
    demo.isDemo = true;
    coreState(*model).setLoops({demo});
    EXPECT_FALSE(slack::setSlackBroadcast(*model, "slack:C1:1.0", true));
    EXPECT_EQ(card().slack->broadcast, true);

    // A fresh card drops the flag set above, so each case starts switched off and without a count.
    coreState(*model).setLoops({threadReply()});
    // Slack reports this failure in the body under HTTP 200, so the status alone doesn't reveal
    // it.
    server.on("GET", kInfo, Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"));
    waitFor(slack::setSlackBroadcast(*model, "slack:C1:1.0", true));
    EXPECT_EQ(broadcastNote(card()), "Notifies everyone in #design");
    // A failed count lookup stays silent: the switch remains on and no error reaches the list.
    EXPECT_EQ(listState(*model).lastError(), std::nullopt);

    coreState(*model).setLoops({threadReply()});
    sourcesState(*model).setSecrets({});
    EXPECT_FALSE(slack::setSlackBroadcast(*model, "slack:C1:1.0", true));
    EXPECT_EQ(card().slack->broadcast, true);

    // A card that offers no choice, or no card: nothing changes.
    Loop direct = threadReply(QStringLiteral("Direct message"));
    coreState(*model).setLoops({direct});
    EXPECT_FALSE(slack::setSlackBroadcast(*model, "slack:C1:1.0", true));
    EXPECT_EQ(card().slack->broadcast, std::nullopt);
    EXPECT_FALSE(slack::setSlackBroadcast(*model, "nope", true));
}

} // namespace
} // namespace brx::broadcast_note
