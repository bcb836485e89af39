// Forgetting what was learned from Slack: the areas' records of Slack go,
// the cards and everything of other sources stay, and it is saved.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/DraftEdit.h"
#include "model/records/Interaction.h"
#include "model/records/LeftOut.h"
#include "model/records/PeopleBook.h"
#include "model/records/WritingMemory.h"
#include "platform/UserDefaults.h"
#include "slack/SlackWorkspace.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::forget_slack_test {
namespace {

// Every record made here names the same person, so forgetting can tell them apart only by the
// account and the card id. A nullopt account stands for a record that names no account at all.
Interaction interaction(const char* loopID, std::optional<QString> account, Timestamp closedAt) {
    Interaction i;
    i.loopID = QString::fromLatin1(loopID);
    i.person = QStringLiteral("ana@x.example");
    i.account = std::move(account);
    i.closedAt = closedAt;
    return i;
}

// Person and wording are the same for each edit, which leaves the account as the only thing that
// decides whether it is kept.
DraftEdit edit(const char* account) {
    DraftEdit e;
    e.person = QStringLiteral("ana@x.example");
    e.drafted = QStringLiteral("Hi");
    e.sent = QStringLiteral("Hello");
    e.account = QString::fromLatin1(account);
    return e;
}

// The entry carries a card copy with its own id and source, so a test can see the copy go while
// the entry stays.
Activity activity(const char* id, LoopSource source, Timestamp at) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.source = source;
    a.card = test::loop(a.id, Loop::Kind::reply, source);
    return a;
}

// Both kinds name the same mail account, so the account says nothing about the origin. Only a set
// `slack` reference marks an entry as Slack's, even though here it is empty.
LeftOut leftOut(const char* id, bool slack) {
    LeftOut e;
    e.id = QString::fromLatin1(id);
    e.account = QStringLiteral("me@x.example");
    if (slack)
        e.slack = SlackRef{};
    return e;
}

// The order of the members matters. The model is given a pointer to `defaults`, and `defaults`
// keeps its file in `dir`; members are destroyed in reverse order, so the model goes first and the
// directory last.
struct ForgetWorld {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ModelHolder model;

    ForgetWorld() {
        AppModelEnv env = test::modelEnv();
        // The model works on this world's own defaults file, which the first test looks for on
        // disk once Slack is forgotten.
        env.defaults = &defaults;
        model = makeModel(env);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }

    // Something of Slack and something of mail in every place forgetting
    // looks at.
    void fill() {
        AppModel& m = *model;
        const Timestamp now = coreState(m).exactNow;
        // One card of Slack and one of mail. Forgetting must leave both, so the Slack card is
        // there to catch a pass that also clears cards.
        coreState(m).setLoops(
            {test::loop(QStringLiteral("slack:C1:1"), Loop::Kind::reply, Loop::Source::slack),
             test::loop(QStringLiteral("mail-1"))});
        // The account is written "Slack" here and "slack" in the next record, and "SLACK" in the
        // edits below: the match has to ignore case. Of the four records two stay, the one of the
        // mail account and the one without an account.
        listState(m).setInteractions({interaction("slack:C1:0", QStringLiteral("Slack"), now - 40),
                                      interaction("slack:C1:2", QStringLiteral("slack"), now - 30),
                                      interaction("mail-0", QStringLiteral("me@x.example"), now - 20),
                                      interaction("old-card", std::nullopt, now - 10)});
        WritingMemory writing;
        writing.edits = {edit("SLACK"), edit("me@x.example")};
        listState(m).setWriting(writing);
        listState(m).setActivity(
            {activity("a-slack", LoopSource::slack, now), activity("a-mail", LoopSource::gmail, now)});
        sourcesState(m).setLeftOut({leftOut("lo-slack", true), leftOut("lo-mail", false)});
        // The maps are filled by key and the lists above are set whole, so a second call leaves
        // the same amounts as the first: one DM partner and four interactions, not two and eight.
        sourcesState(m).slackQuestions[QStringLiteral("C1:1")] = SlackQuestion{};
        sourcesState(m).slackDMPartners[QStringLiteral("D1")] = QStringLiteral("U2");
        syncState(m).slackThreadsJoined.insert(QStringLiteral("C1:1"));
        sourcesState(m).slackHeard[QStringLiteral("T1")] = now;
        sourcesState(m).slackCatchUp[QStringLiteral("T1")] = SlackCatchUpWork{};
        sourcesState(m).slackCatchUpRetryAt = now;
        sourcesState(m).slackCatchUpTries = 3;
        sourcesState(m).ownDMChannel = QStringLiteral("D-self");
        coreState(m).agentRelays[QStringLiteral("r1")] = AgentRelay{};
        dayState(m).slackPlan = SlackPlanPost{QStringLiteral("D-self"), QStringLiteral("1.0"), {}};
        // This is the one record of Slack below the lists that must survive, as the first test
        // expects its size to stay 1.
        sourcesState(m).slackLastReply[QStringLiteral("C1")] = QStringLiteral("2.0");
        // The problem is recorded with Slack as its source, so that forgetting has a current
        // problem to clear.
        recordProblem(m, QStringLiteral("Slack stopped answering."),
                      ErrorSource{ErrorSource::Kind::slack, {}});
    }
};

// The branch is chosen at compile time: an entry type with a `loopID`, such as Interaction, gives
// that, others give their `id`. The branch not taken is never instantiated, so a type needs only
// one of the two fields.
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
    // The empty round shows that forgetting copes with nothing to forget, and that the
    // expectations about the file and the scheduled save hold there too.
    for (const bool filled : {false, true}) {
        ForgetWorld w;
        AppModel& m = *w.model;
        if (filled)
            w.fill();
        // Set in both rounds, so that the check for a cleared workspace further down has something
        // to prove even when nothing else was filled in.
        coreState(m).mutatePrefs([](Preferences& p) { p.slackWorkspace = QStringLiteral("T1:U1"); });
        // A copy taken before the call; comparing with it afterwards covers every compared field
        // of the cards as well as their number and order.
        const std::vector<Loop> cards = coreState(m).loops();

        forgetSlack(m);

        EXPECT_EQ(coreState(m).loops(), cards) << filled;
        EXPECT_EQ(idsOf(listState(m).interactions()), filled ? (TextList{"mail-0", "old-card"}) : TextList{})
            << filled;
        // An ASSERT rather than an EXPECT, since `front()` just below must not be called on an
        // empty list.
        ASSERT_EQ(listState(m).writing().edits.size(), filled ? 1u : 0u) << filled;
        if (filled) {
            EXPECT_EQ(listState(m).writing().edits.front().account, QStringLiteral("me@x.example"));
        }
        // The history keeps every entry; the Slack one without its item copy.
        EXPECT_EQ(idsOf(listState(m).activity()), filled ? (TextList{"a-slack", "a-mail"}) : TextList{}) << filled;
        // A card copy is expected exactly when the source is not Slack: "a-slack" has lost its
        // copy and "a-mail" still has one. In the empty round the loop has nothing to check.
        for (const Activity& a : listState(m).activity())
            EXPECT_EQ(a.card.has_value(), a.source != LoopSource::slack) << a.id.toStdString();
        EXPECT_EQ(idsOf(sourcesState(m).leftOut()), filled ? TextList{"lo-mail"} : TextList{}) << filled;
        EXPECT_TRUE(sourcesState(m).slackQuestions.empty());
        EXPECT_TRUE(sourcesState(m).slackDMPartners.empty());
        EXPECT_TRUE(syncState(m).slackThreadsJoined.order().empty());
        EXPECT_TRUE(sourcesState(m).slackHeard.empty());
        EXPECT_TRUE(sourcesState(m).slackCatchUp.empty());
        EXPECT_FALSE(sourcesState(m).slackCatchUpRetryAt);
        EXPECT_EQ(sourcesState(m).slackCatchUpTries, 0);
        EXPECT_FALSE(sourcesState(m).ownDMChannel);
        EXPECT_TRUE(coreState(m).agentRelays.empty());
        EXPECT_FALSE(dayState(m).slackPlan);
        // Where the last reply stood is the connection's, not learned.
        EXPECT_EQ(sourcesState(m).slackLastReply.size(), filled ? 1u : 0u);
        EXPECT_FALSE(currentProblem(m)) << filled;
        // The remembered workspace goes with the rest, so "T1:U1" is no longer taken for the one
        // in use.
        EXPECT_FALSE(coreState(m).prefs().slackWorkspace);
        EXPECT_TRUE(QFile::exists(w.defaults.filePath())) << filled;
        EXPECT_TRUE(coreState(m).saveScheduled) << filled;
    }
}

TEST(ForgetSlack, AnotherWorkspaceForgetsTheOldOneOnce) {
    ForgetWorld w;
    AppModel& m = *w.model;
    w.fill();
    coreState(m).mutatePrefs([](Preferences& p) { p.slackWorkspace = QStringLiteral("T1:U1"); });
    // The user comes before the team in the call, but the preference is stored as team and user:
    // "U2" and "T2" become "T2:U2". That differs from "T1:U1", and the difference is what sets off
    // the forgetting.
    slack::noteSlackWorkspace(m, QStringLiteral("U2"), QStringLiteral("T2"));
    EXPECT_EQ(coreState(m).prefs().slackWorkspace, QStringLiteral("T2:U2"));
    EXPECT_EQ(idsOf(sourcesState(m).leftOut()), TextList{"lo-mail"});
    // What the new workspace teaches from then on stays as it is heard again.
    w.fill();
    // The same workspace is noted again, so "T2:U2" equals what is stored and nothing may be
    // dropped. A version that forgot on every call would lose "lo-slack" and two of the four
    // interactions here.
    slack::noteSlackWorkspace(m, QStringLiteral("U2"), QStringLiteral("T2"));
    EXPECT_EQ(coreState(m).prefs().slackWorkspace, QStringLiteral("T2:U2"));
    EXPECT_EQ(idsOf(sourcesState(m).leftOut()), (TextList{"lo-slack", "lo-mail"}));
    EXPECT_EQ(listState(m).interactions().size(), 4u);
    EXPECT_EQ(sourcesState(m).slackDMPartners.size(), 1u);
}

} // namespace
} // namespace brx::forget_slack_test
