// Forgetting what was learned from Slack: the areas' records of Slack go,
// the cards and everything of other sources stay, and it is saved.

#include "model/Activity.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/DraftEdit.h"
#include "model/records/WritingMemory.h"
#include "platform/UserDefaults.h"
#include "slack/SlackWorkspace.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::forget_slack_test {
namespace {

Interaction interaction(const char* loopID, std::optional<QString> account, Timestamp closedAt) {
    Interaction i;
    i.loopID = QString::fromLatin1(loopID);
    i.person = QStringLiteral("ana@x.example");
    i.account = std::move(account);
    i.closedAt = closedAt;
    return i;
}

DraftEdit edit(const char* account) {
    DraftEdit e;
    e.person = QStringLiteral("ana@x.example");
    e.drafted = QStringLiteral("Hi");
    e.sent = QStringLiteral("Hello");
    e.account = QString::fromLatin1(account);
    return e;
}

Activity activity(const char* id, LoopSource source, Timestamp at) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.source = source;
    return a;
}

LeftOut leftOut(const char* id, bool slack) {
    LeftOut e;
    e.id = QString::fromLatin1(id);
    e.account = QStringLiteral("me@x.example");
    if (slack)
        e.slack = SlackRef{};
    return e;
}

struct ForgetWorld {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    std::unique_ptr<AppModel> model;

    ForgetWorld() {
        AppModel::Env env = test::modelEnv();
        env.defaults = &defaults;
        model = std::make_unique<AppModel>(env);
        model->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }

    // Something of Slack and something of mail in every place forgetting
    // looks at.
    void fill() {
        AppModel& m = *model;
        const Timestamp now = m.core().exactNow;
        m.core().setLoops({test::loop(QStringLiteral("slack:C1:1"), Loop::Kind::reply, Loop::Source::slack),
                           test::loop(QStringLiteral("mail-1"))});
        m.list().setInteractions({interaction("slack:C1:0", QStringLiteral("Slack"), now - 40),
                                  interaction("slack:C1:2", QStringLiteral("slack"), now - 30),
                                  interaction("mail-0", QStringLiteral("me@x.example"), now - 20),
                                  interaction("old-card", std::nullopt, now - 10)});
        WritingMemory writing;
        writing.edits = {edit("SLACK"), edit("me@x.example")};
        m.list().setWriting(writing);
        m.list().setActivity({activity("a-slack", LoopSource::slack, now), activity("a-mail", LoopSource::gmail, now)});
        m.sources().setLeftOut({leftOut("lo-slack", true), leftOut("lo-mail", false)});
        m.sources().slackQuestions[QStringLiteral("C1:1")] = SlackQuestion{};
        m.sources().slackDMPartners[QStringLiteral("D1")] = QStringLiteral("U2");
        m.sync().slackThreadsJoined.insert(QStringLiteral("C1:1"));
        m.sources().slackHeard[QStringLiteral("T1")] = now;
        m.sources().slackCatchUp[QStringLiteral("T1")] = SlackCatchUpWork{};
        m.sources().slackCatchUpRetryAt = now;
        m.sources().slackCatchUpTries = 3;
        m.sources().ownDMChannel = QStringLiteral("D-self");
        m.core().agentRelays[QStringLiteral("r1")] = AgentRelay{};
        m.day().slackPlan = SlackPlanPost{QStringLiteral("D-self"), QStringLiteral("1.0"), {}};
        m.sources().slackLastReply[QStringLiteral("C1")] = QStringLiteral("2.0");
        m.recordProblem(QStringLiteral("Slack stopped answering."), ErrorSource{ErrorSource::Kind::slack, {}});
    }
};

template <class Entry> TextList idsOf(const std::vector<Entry>& entries) {
    TextList ids;
    for (const Entry& e : entries) {
        if constexpr (requires { e.loopID; })
            ids.push_back(e.loopID);
        else
            ids.push_back(e.id);
    }
    return ids;
}

TEST(ForgetSlack, DropsWhatSlackTaughtKeepsTheCardsAndSaves) {
    for (const bool filled : {false, true}) {
        ForgetWorld w;
        AppModel& m = *w.model;
        if (filled)
            w.fill();
        m.core().mutatePrefs([](Preferences& p) { p.slackWorkspace = QStringLiteral("T1:U1"); });
        const std::vector<Loop> cards = m.core().loops();

        m.forgetSlack();

        EXPECT_EQ(m.core().loops(), cards) << filled;
        EXPECT_EQ(idsOf(m.list().interactions()), filled ? (TextList{"mail-0", "old-card"}) : TextList{}) << filled;
        ASSERT_EQ(m.list().writing().edits.size(), filled ? 1u : 0u) << filled;
        if (filled) {
            EXPECT_EQ(m.list().writing().edits.front().account, QStringLiteral("me@x.example"));
        }
        EXPECT_EQ(idsOf(m.list().activity()), filled ? TextList{"a-mail"} : TextList{}) << filled;
        EXPECT_EQ(idsOf(m.sources().leftOut()), filled ? TextList{"lo-mail"} : TextList{}) << filled;
        EXPECT_TRUE(m.sources().slackQuestions.empty());
        EXPECT_TRUE(m.sources().slackDMPartners.empty());
        EXPECT_TRUE(m.sync().slackThreadsJoined.order().empty());
        EXPECT_TRUE(m.sources().slackHeard.empty());
        EXPECT_TRUE(m.sources().slackCatchUp.empty());
        EXPECT_FALSE(m.sources().slackCatchUpRetryAt);
        EXPECT_EQ(m.sources().slackCatchUpTries, 0);
        EXPECT_FALSE(m.sources().ownDMChannel);
        EXPECT_TRUE(m.core().agentRelays.empty());
        EXPECT_FALSE(m.day().slackPlan);
        // Where the last reply stood is the connection's, not learned.
        EXPECT_EQ(m.sources().slackLastReply.size(), filled ? 1u : 0u);
        EXPECT_FALSE(m.currentProblem()) << filled;
        EXPECT_FALSE(m.core().prefs().slackWorkspace);
        EXPECT_TRUE(QFile::exists(w.defaults.filePath())) << filled;
        EXPECT_TRUE(m.core().saveScheduled) << filled;
    }
}

TEST(ForgetSlack, AnotherWorkspaceForgetsTheOldOneOnce) {
    ForgetWorld w;
    AppModel& m = *w.model;
    w.fill();
    m.core().mutatePrefs([](Preferences& p) { p.slackWorkspace = QStringLiteral("T1:U1"); });
    slack::noteSlackWorkspace(m, QStringLiteral("U2"), QStringLiteral("T2"));
    EXPECT_EQ(m.core().prefs().slackWorkspace, QStringLiteral("T2:U2"));
    EXPECT_EQ(idsOf(m.sources().leftOut()), TextList{"lo-mail"});
    // What the new workspace teaches from then on stays as it is heard again.
    w.fill();
    slack::noteSlackWorkspace(m, QStringLiteral("U2"), QStringLiteral("T2"));
    EXPECT_EQ(m.core().prefs().slackWorkspace, QStringLiteral("T2:U2"));
    EXPECT_EQ(idsOf(m.sources().leftOut()), (TextList{"lo-slack", "lo-mail"}));
    EXPECT_EQ(m.list().interactions().size(), 4u);
    EXPECT_EQ(m.sources().slackDMPartners.size(), 1u);
}

} // namespace
} // namespace brx::forget_slack_test
