// The user's reply marks per conversation and thread, the edits and
// deletions kept for a card still being made, and the two ways a Slack
// message finds its card.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/SlackPendingChange.h"

#include "slack/OwnSlackReply.h"
#include "slack/SlackReplyMarks.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::reply_marks {
namespace {

using test::q;

SlackMessageEvent message(const char* channel, const char* type, const char* ts,
                          const char* thread = nullptr) {
    SlackMessageEvent e;
    e.channel = q(channel);
    e.channelType = q(type);
    e.ts = q(ts);
    e.user = q("U1");
    if (thread) e.threadTs = q(thread);
    return e;
}

class ReplyMarks : public ::testing::Test {
  protected:
    TextMap<QString>& marks() { return sourcesState(model).slackLastReply; }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(ReplyMarks, RepliedSinceComparesTheMarkOfTheMessagesOwnConversationOrThreadAsNumbers) {
    struct Case {
        const char* what;
        TextMap<QString> marks;
        SlackMessageEvent event;
        bool replied;
    };
    const Case cases[] = {
        {"a later mark", {{"slack:C1:100.0", "100.2"}}, message("C1", "channel", "100.1", "100.0"), true},
        {"the same time", {{"slack:C1:100.0", "100.1"}}, message("C1", "channel", "100.1", "100.0"), false},
        {"numbers, not texts", {{"slack:C1:9.5", "10.0"}}, message("C1", "channel", "9.5"), true},
        {"no mark", {}, message("C1", "channel", "100.1"), false},
        {"a mark that is no number", {{"slack:C1:100.1", "soon"}}, message("C1", "channel", "100.1"), false},
        {"a DM's main mark", {{"slack:D1:", "7.0"}}, message("D1", "im", "6.0"), true},
        {"a DM thread reads its thread's mark, not the main one",
         {{"slack:D1:", "9.0"}, {"slack:D1:5.0", "5.5"}},
         message("D1", "im", "6.0", "5.0"),
         false},
        {"a group DM thread with a later thread mark",
         {{"slack:G1:5.0", "6.5"}},
         message("G1", "mpim", "6.0", "5.0"),
         true},
        {"a channel's top-level message is its own thread",
         {{"slack:C1:", "9.0"}},
         message("C1", "channel", "6.0"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks() = c.marks;
        EXPECT_EQ(slack::slackRepliedSince(model, c.event), c.replied);
    }
}

TEST_F(ReplyMarks, AMarkOnlyMovesForwardAndATsThatIsNoNumberStoresNothing) {
    struct Case {
        const char* what;
        std::vector<const char*> replies; // in the order they arrive, all in C1's thread 1.0
        std::optional<QString> mark;
    };
    const Case cases[] = {
        {"first reply", {"2.0"}, q("2.0")},
        {"a later reply", {"2.0", "3.5"}, q("3.5")},
        {"an older reply arriving late", {"3.5", "2.0"}, q("3.5")},
        {"the same time again", {"3.5", "3.50"}, q("3.5")},
        {"no number on an empty mark", {"later"}, std::nullopt},
        {"an exponent is no number", {"1e9"}, std::nullopt},
        {"no number beside a mark", {"2.0", "nan"}, q("2.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks().clear();
        for (const char* ts : c.replies)
            slack::noteSlackReply(model, message("C1", "channel", ts, "1.0"));
        const auto it = marks().find("slack:C1:1.0");
        EXPECT_EQ(it == marks().end() ? std::nullopt : std::optional<QString>(it->second), c.mark);
        EXPECT_LE(marks().size(), 1u);
    }
}

TEST_F(ReplyMarks, TheUsersOwnReplyMovesTheMarkThroughTheSameRule) {
    sending::closeAnsweredInSlack(model, message("D1", "im", "8.0"));
    sending::closeAnsweredInSlack(model, message("D1", "im", "7.0"));
    sending::closeAnsweredInSlack(model, message("D1", "im", "8.5", "8.0"));
    EXPECT_EQ(marks(), (TextMap<QString>{{"slack:D1:", "8.0"}, {"slack:D1:8.0", "8.5"}}));
}

TEST_F(ReplyMarks, AChangeKeptUnderTenMinutesSurvivesTheNextOneAndOlderOnesAreDropped) {
    const Timestamp now{800000000};
    coreState(model).exactNow = now;
    sourcesState(model).slackPendingChanges = {{"C1:1.0", SlackPendingChange{q("kept"), now - 599}},
                                               {"C1:2.0", SlackPendingChange{std::nullopt, now - 600}},
                                               {"C1:3.0", SlackPendingChange{q("old edit"), now - 601}},
                                               {"C2:4.0", SlackPendingChange{q("first edit"), now - 10}}};
    slack::rememberSlackChange(model, "C2", "4.0", q("second edit"));
    slack::rememberSlackChange(model, "C3", "5.0", std::nullopt);
    EXPECT_EQ(sourcesState(model).slackPendingChanges,
              (TextMap<SlackPendingChange>{{"C1:1.0", SlackPendingChange{q("kept"), now - 599}},
                                           {"C2:4.0", SlackPendingChange{q("second edit"), now}},
                                           {"C3:5.0", SlackPendingChange{std::nullopt, now}}}));
}

TEST(SlackMessageCards, AnEditFindsTheOpenReplyOfTheMessageAndAThreadReplyTheCardOfTheThread) {
    const auto card = [](const char* id, Loop::Kind kind = Loop::Kind::reply) {
        Loop l = test::loop(q(id), kind, Loop::Source::slack);
        l.slack = SlackRef{};
        l.slack->channel = "C1";
        l.slack->ts = "1.5";
        return l;
    };
    Loop done = card("slack:C1:1.5");
    done.status = Loop::Status::done;
    Loop fromMail = card("slack:C1:1.5");
    fromMail.source = Loop::Source::gmail;
    Loop noReference = card("slack:C1:1.5");
    noReference.slack.reset();
    Loop otherTs = card("slack:C1:1.5");
    otherTs.slack->ts = "1.50";
    struct Case {
        const char* what;
        Loop loop;
        bool reply;   // isOpenSlackReply(C1, 1.5)
        bool message; // isOpenSlackMessageCard(C1, 1.5)
    };
    const Case cases[] = {
        {"an open reply card", card("slack:C1:1.5"), true, true},
        {"a follow-up of the message", card("slack:C1:1.5", Loop::Kind::followUp), false, true},
        {"a promise with another id", card("promise:slack:C1:1.5", Loop::Kind::promise), false, false},
        {"a DM card's id", card("slack:C1:"), true, false},
        {"closed", done, false, false},
        {"another source", fromMail, false, true},
        {"no Slack reference", noReference, false, true},
        {"a ts written otherwise", otherTs, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(slack::isOpenSlackReply(c.loop, "C1", "1.5"), c.reply);
        EXPECT_EQ(slack::isOpenSlackMessageCard(c.loop, "C1", "1.5"), c.message);
    }
}

} // namespace
} // namespace brx::reply_marks
