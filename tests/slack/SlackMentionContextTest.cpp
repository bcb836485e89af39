// What the handling of a channel message needs to tell whether it speaks to
// the user: the names the user goes by (the Slack profile read once) and
// whether the message replies in one of the user's threads.

#include "slack/SlackMentionContext.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"

#include "state/Preferences.h"
#include "tests/slack/SlackMessageWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::kUsersInfo;
using test::slackMessage;
using Reply = FakeHttpServer::Reply;
using slack::SlackMentionContext;

// A message world whose user has a first name in the settings and a Slack profile with a display
// name and a full name, so each source of a name can be told apart.
struct MentionWorld : test::SlackMessageWorld {
    MentionWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Samuel"); });
        profile(Reply::json(200, R"({"ok":true,"user":{"id":"U1","profile":{"display_name":"Sam",
            "real_name":"Sam Ortiz"}}})"));
    }
    // Replaces the answer to the profile read. A later call overrides the constructor's, which the
    // failure test relies on.
    void profile(Reply reply) { server.on("GET", kUsersInfo, reply); }
    // Asks as user U1 with the token stored in the model. The token is dereferenced unchecked, so
    // the world must have one.
    SlackMentionContext contextOf(const SlackMessageEvent& event) {
        const std::optional<QString> token = secret(*model, QString(Keychain::slackUserToken));
        return test::finishEndingDueWaits(
            slack::slackMentionContext(*model, event, QStringLiteral("U1"), SlackClient::of(*model, *token)),
            world.clock);
    }
};

TEST(SlackMentionContext, GivesTheUsersNamesAndWhetherTheMessageRepliesInTheirThread) {
    // The order counts: first name from the settings, then the profile's display name, then its
    // full name.
    const TextList names{"Samuel", "Sam", "Sam Ortiz"};
    struct Case {
        const char* what;
        // Changes a plain channel message from someone else, so a case shows the effect of just
        // what it sets.
        std::function<void(SlackMessageEvent&)> change;
        SlackMentionContext context;
        // Profile requests expected. The cases with 0 also expect an empty context: they are
        // settled before anything is fetched.
        int reads;
    };
    const auto reply = [](SlackMessageEvent& e) { e.threadTs = QStringLiteral("1700000000.000100"); };
    const Case cases[] = {
        {"a direct message", [](SlackMessageEvent& e) { e.channelType = QStringLiteral("im"); }, {}, 0},
        {"a group message", [](SlackMessageEvent& e) { e.channelType = QStringLiteral("mpim"); }, {}, 0},
        {"the user's id mentioned", [](SlackMessageEvent& e) { e.text = QStringLiteral("<@U1> see this"); }, {}, 0},
        {"a bot", [](SlackMessageEvent& e) { e.botId = QStringLiteral("B1"); }, {}, 0},
        {"the user's own message", [](SlackMessageEvent& e) { e.user = QStringLiteral("U1"); }, {}, 0},
        {"a join notice", [](SlackMessageEvent& e) { e.subtype = QStringLiteral("channel_join"); }, {}, 0},
        {"a channel message", [](SlackMessageEvent&) {}, {names, false}, 1},
        {"a shared file", [](SlackMessageEvent& e) { e.subtype = QStringLiteral("file_share"); }, {names, false}, 1},
        {"a thread's parent by the user",
         [](SlackMessageEvent& e) {
             // A thread's first message carries its own ts as thread_ts. It starts the thread and
             // replies to nobody, so the flag stays false even with the user as parent.
             e.threadTs = e.ts;
             e.parentUserId = QStringLiteral("U1");
         },
         {names, false}, 1},
        {"a reply in the user's thread",
         [&](SlackMessageEvent& e) {
             // The parent's author alone is enough here; C1 is not among the joined threads.
             reply(e);
             e.parentUserId = QStringLiteral("U1");
         },
         {names, true}, 1},
        {"a reply in a thread the user joined",
         [&](SlackMessageEvent& e) {
             // No parent author is set, so only the joined thread C7:1700000000.000100 can make
             // this true.
             reply(e);
             e.channel = QStringLiteral("C7");
         },
         {names, true}, 1},
        {"a reply in someone else's thread",
         [&](SlackMessageEvent& e) {
             // The same thread time as the joined one but in channel C1. It doesn't match, because
             // a joined thread is known by channel and time together.
             reply(e);
             e.parentUserId = QStringLiteral("U3");
         },
         {names, false}, 1},
    };
    for (const Case& c : cases) {
        // A new world for each case, since names kept from an earlier one would make the read
        // counts wrong.
        MentionWorld w;
        syncState(*w.model).slackThreadsJoined.insert(QStringLiteral("C7:1700000000.000100"));
        SlackMessageEvent event = slackMessage("C1", "channel", w.tsAgo(60), QStringLiteral("who can check?"));
        c.change(event);
        EXPECT_EQ(w.contextOf(event), c.context) << c.what;
        EXPECT_EQ(w.server.count(kUsersInfo), c.reads) << c.what;
    }
}

TEST(SlackMentionContext, TheProfileIsReadOnceAndAgainAfterAFailure) {
    MentionWorld w;
    const SlackMessageEvent event = slackMessage("C1", "channel", w.tsAgo(60), QStringLiteral("who can check?"));

    // A failed read is not reported: the settings' first name is all.
    w.profile(Reply::json(500, R"({"ok":false,"error":"fatal_error"})"));
    EXPECT_EQ(w.contextOf(event), (SlackMentionContext{TextList{"Samuel"}, false}));
    // Nothing is kept after a failure, which is what lets the next message try the profile again.
    EXPECT_FALSE(sourcesState(*w.model).slackOwnNames);
    EXPECT_FALSE(listState(*w.model).lastError());

    // A blank first name, a profile without a full name: the display name.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral(" \n"); });
    // Without a real_name the list has just the display name. The whitespace-only first name is
    // left out instead of becoming an empty entry.
    w.profile(Reply::json(200, R"({"ok":true,"user":{"id":"U1","profile":{"display_name":"sam.o"}}})"));
    EXPECT_EQ(w.contextOf(event), (SlackMentionContext{TextList{"sam.o"}, false}));
    EXPECT_EQ(w.contextOf(event), (SlackMentionContext{TextList{"sam.o"}, false}));
    // One failed read and one good one. The third request for a context was answered from the kept
    // names.
    EXPECT_EQ(w.server.count(kUsersInfo), 2);
    EXPECT_EQ(sourcesState(*w.model).slackOwnNames, (TextList{"sam.o"}));
}

} // namespace
} // namespace brx
