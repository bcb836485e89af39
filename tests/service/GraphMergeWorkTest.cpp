// The agent work of a card pulled from the service or another computer: when
// its log replaces this computer's, and what the push is told afterwards.

#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"
#include "service/GraphMerge.h"

#include "model/CoreState.h"
#include "model/SyncState.h"
#include "service/GraphCards.h"
#include "service/GraphFactBodies.h"

#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

// Every time in these tests is counted back from this fixed moment, and the model's clock is set
// to it too. Results therefore never depend on the real clock.
const Timestamp kWorkNow{800000000};
const QString kWorkKey = QStringLiteral("loop|gmail:t1");
const QString kOtherComputer = QStringLiteral("5F0C6B1E-0000-4000-8000-000000000001");
const QString kService = QString::fromLatin1(service::kServiceDevice);

// Both numbers are distances back from kWorkNow, so the smaller one is the later time:
// workLog("codex", 60) was updated at 799999940. Passing nullopt leaves the update time unset, and
// sinceAgo then decides how recent the log looks.
CardWork workLog(const char* agent, std::optional<double> updatedAgo, double sinceAgo = 600) {
    CardWork w;
    CardWork::Run run;
    run.agent = QString::fromLatin1(agent);
    run.state = CardWork::State::running;
    // The start is the same for each log. Two logs of one agent with the default sinceAgo
    // therefore describe the same run and differ at most in their update time.
    run.startedAt = kWorkNow - 900;
    run.since = kWorkNow - sinceAgo;
    w.run = run;
    if (updatedAgo)
        w.updatedAt = kWorkNow - *updatedAgo;
    return w;
}

Loop workCard() {
    Loop l;
    l.id = QStringLiteral("gmail:t1");
    l.source = LoopSource::gmail;
    l.kind = LoopKind::reply;
    l.status = LoopStatus::open;
    l.title = QStringLiteral("Fix the export");
    l.receivedAt = kWorkNow - 3600;
    return l;
}

// The digest is taken of the card in its shared form, always at kWorkNow, so two digests differ
// only if the model or the card does. The body is dereferenced unchecked, so the card must be one
// that has a body.
QString workDigest(const AppModel& model, const Loop& l) {
    return service::factBody(service::sharedCard(model, l, kWorkNow))->digest;
}

TEST(CardWorkAcross, WhichLogWins) {
    struct Row {
        const char* name;
        std::optional<CardWork> localWork;
        std::optional<bool> localFromServer;
        bool agentHere;
        std::optional<CardWork> pulledWork;
        QString device;
        bool changed;
        const char* wantAgent; // nullptr: no run
        std::optional<bool> wantFromServer;
    };
    // The first two rows have the same logs and differ only in the device, which shows that only
    // the service may override agent work done here. Where neither log has an update time, the
    // run's since is compared: 799999940 here beats the pulled 799999880, so codex stays.
    const Row rows[] = {
        {"the service's run wins over agent work here", workLog("codex", 60), std::nullopt, true, workLog("cursor", 30),
         kService, true, "cursor", true},
        {"another computer never touches this computer's agent work", workLog("codex", 60), std::nullopt, true,
         workLog("cursor", 30), kOtherComputer, false, "codex", std::nullopt},
        {"another computer's log without a run leaves the service's run", workLog("codex", 60), true, false,
         CardWork{}, kOtherComputer, false, "codex", true},
        {"an older pulled log is ignored", workLog("codex", 60), std::nullopt, false, workLog("cursor", 120),
         kOtherComputer, false, "codex", std::nullopt},
        {"a pulled log without a time replaces a local one", workLog("codex", 60), std::nullopt, false, CardWork{},
         kOtherComputer, true, nullptr, std::nullopt},
        {"the run's own time stands in for a missing update time", workLog("codex", std::nullopt, 60), std::nullopt,
         false, workLog("cursor", std::nullopt, 120), kOtherComputer, false, "codex", std::nullopt},
        {"equal logs from the service only mark it as the service's", workLog("codex", 60), std::nullopt, false,
         workLog("codex", 60), kService, true, "codex", true},
        {"equal logs from another computer change nothing", workLog("codex", 60), std::nullopt, false, workLog("codex", 60),
         kOtherComputer, false, "codex", std::nullopt},
        {"a newer log of the same service run stays the service's", workLog("codex", 60), true, false,
         workLog("codex", 10), kOtherComputer, true, "codex", true},
        {"a newer log of another run from another computer is not the service's", workLog("codex", 60), true, false,
         workLog("cursor", 10), kOtherComputer, true, "cursor", std::nullopt},
    };
    // Each row gets a model of its own, so a log or mark left by one row can't decide the next.
    for (const Row& row : rows) {
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        test::setNow(model, kWorkNow);
        Loop local = workCard();
        local.work = row.localWork;
        local.workFromServer = row.localFromServer;
        // This run, not the log, is what marks the agent work as this computer's own.
        if (row.agentHere)
            local.agentRun = AgentRun{QStringLiteral("codex"), QStringLiteral("s1"), QStringLiteral("/w"), kWorkNow};
        coreState(model).setLoops({local});
        Loop pulled = workCard();
        pulled.work = row.pulledWork;

        EXPECT_EQ(service::applyCardWork(model, pulled, 0, kWorkKey, row.device), row.changed) << row.name;
        const Loop& after = coreState(model).loops().front();
        // The assertion leaves the whole test when it fails, which keeps the dereference after it
        // from touching an absent run.
        if (row.wantAgent) {
            ASSERT_TRUE(after.work && after.work->run) << row.name;
            EXPECT_EQ(after.work->run->agent, QString::fromLatin1(row.wantAgent)) << row.name;
        } else {
            EXPECT_FALSE(after.work && after.work->run) << row.name;
        }
        // The mark is compared as an optional, so "not the service's" has to be unset. A stored
        // false would fail.
        EXPECT_EQ(after.workFromServer, row.wantFromServer) << row.name;
        // Taking a pulled log must not drop the local run, not even in the row where the service's
        // log wins.
        EXPECT_EQ(after.agentRun.has_value(), row.agentHere) << row.name;
    }
}

TEST(CardWorkAcross, ThePushIsToldOnlyWhileItHeldThisVersion) {
    struct Row {
        const char* name;
        bool inStep;
    };
    for (const Row row : {Row{"the service held this card: the new log is not sent back", true},
                          Row{"a change of this computer still waits: it goes out with the new log", false}}) {
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        test::setNow(model, kWorkNow);
        Loop local = workCard();
        local.work = workLog("codex", 60);
        coreState(model).setLoops({local});
        // In step means that the recorded digest is exactly that of the card before the merge. Any
        // other text says the service held a different version, so a local change is still
        // waiting.
        const QString before = row.inStep ? workDigest(model, local) : QStringLiteral("0123456789abcdef");
        syncState(model).graph.pushed[kWorkKey] = before;
        Loop pulled = workCard();
        pulled.work = workLog("cursor", 10);

        ASSERT_TRUE(service::applyCardWork(model, pulled, 0, kWorkKey, kOtherComputer)) << row.name;
        // This must be computed after the merge, because the digest to expect is that of the card
        // with the pulled log already in it.
        const QString want = row.inStep ? workDigest(model, coreState(model).loops().front()) : before;
        // Without this check the in-step row could pass with an untouched entry, if the new log
        // had no effect on the digest. In the other row it only confirms that there is an entry to
        // keep.
        EXPECT_NE(want, row.inStep ? before : QString()) << row.name;
        EXPECT_EQ(syncState(model).graph.pushed[kWorkKey], want) << row.name;
    }
}

} // namespace
} // namespace brx
