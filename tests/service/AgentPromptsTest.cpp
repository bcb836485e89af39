/*
 * Checks the question asked before hooks are added to a coding agent, the symbol on the note that
 * follows, and the question asked before a sign-in handed over by a link is accepted. The first
 * prompt holds its own source and path and reports a yes through a signal. The last one reads the
 * pending hand-off from the model's sources state, so its test drives it by writing there and
 * watching the changed signal.
 */
#include "service/AgentPrompts.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "service/PendingHandoff.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(AgentHooksPrompt, AsksForTheAgentAndClearsOnAnyAnswer) {
    AgentHooksPrompt prompt;
    EXPECT_FALSE(prompt.shown());
    EXPECT_EQ(prompt.title(), QStringLiteral("Add Brenvix to ?"));
    prompt.setSource(QStringLiteral("claudeCode"));
    prompt.setFilePath(QStringLiteral("~/.claude/settings.json"));
    EXPECT_TRUE(prompt.shown());
    EXPECT_EQ(prompt.title(), QStringLiteral("Add Brenvix to Claude Code?"));
    EXPECT_EQ(prompt.message(), QStringLiteral("Brenvix adds its hooks to ~/.claude/settings.json and saves a copy "
                                               "of the file first. Your other settings stay as they are."));
    // This one spy spans all three answers, so its count is a running total: 0 after dismissing, 1
    // after confirming, still 1 after cancelling.
    QSignalSpy add(&prompt, &AgentHooksPrompt::add);
    prompt.dismissed();
    EXPECT_FALSE(prompt.shown());
    EXPECT_TRUE(add.isEmpty());
    prompt.setSource(QStringLiteral("codex"));
    prompt.confirm();
    EXPECT_FALSE(prompt.shown());
    ASSERT_EQ(add.size(), 1);
    // The signal carries the source id as it was set, not the display name used in the title.
    EXPECT_EQ(add[0][0].toString(), QStringLiteral("codex"));
    prompt.setSource(QStringLiteral("cursor"));
    prompt.cancel();
    EXPECT_FALSE(prompt.shown());
    EXPECT_EQ(add.size(), 1);
}

TEST(AgentSetupNote, ATickOrAWarning) {
    EXPECT_EQ(agentSetupNoteLook({LoopSource::codex, QStringLiteral("Added."), true}).symbol,
              QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(agentSetupNoteLook({LoopSource::codex, QStringLiteral("No."), false}).symbol,
              QStringLiteral("exclamationmark.circle.fill"));
}

TEST(SignInHandoffPrompt, FollowsThePendingHandOffAndOnlyAnAnswerClosesIt) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    SignInHandoffPrompt prompt(model);
    EXPECT_FALSE(prompt.shown());
    EXPECT_EQ(prompt.title(), QString());
    PendingHandoff handoff;
    handoff.session.email = QStringLiteral("ana@example.com");
    handoff.connections = {QStringLiteral("Google"), QStringLiteral("Slack")};
    QSignalSpy changed(&prompt, &SignInHandoffPrompt::changed);
    // The prompt was built before this hand-off existed, so it has to pick up the write from the
    // model.
    sourcesState(model).setPendingHandoff(handoff);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(prompt.shown());
    EXPECT_EQ(prompt.title(), QStringLiteral("Sign in to Brenvix as ana@example.com?"));
    EXPECT_TRUE(prompt.message().startsWith(QStringLiteral("Sign in only if you got this link from your own download at ")));
    EXPECT_TRUE(prompt.message().endsWith(QStringLiteral(" This computer's Google and Slack sign-ins will be kept in that account too.")));
    prompt.cancel();
    EXPECT_FALSE(prompt.shown());

    handoff.session.email.clear();
    EXPECT_EQ(handoff.promptTitle(), QStringLiteral("Sign in to Brenvix with this link?"));
    // An answer to a hand-over a newer link replaced changes nothing.
    PendingHandoff newer = handoff;
    // The two hand-offs now differ only in their connections, which is enough to make the first
    // one stale.
    newer.connections = {};
    sourcesState(model).setPendingHandoff(newer);
    service::answerHandoff(model, handoff, true);
    EXPECT_TRUE(prompt.shown());
}

} // namespace
} // namespace brx
