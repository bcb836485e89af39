// A finished turn read from the agent's transcript: its work goes on the
// agent's card, and a pull request it opened (else a branch it pushed) on the
// promise card bound to the same session.
#include "agents/TurnWork.h"
#include "agents/HookEvents.h"
#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/PeopleBook.h"

#include "tests/support/Files.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {
namespace turn_work {

QByteArray line(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'; }

// A turn that ran one command with `output`.
QByteArray commandTurn(const char* command, const char* output) {
    const QJsonObject ask{{"type", "user"}, {"message", QJsonObject{{"role", "user"}, {"content", "ship it"}}}};
    const QJsonObject call{{"type", "tool_use"}, {"id", "1"}, {"name", "Bash"}, {"input", QJsonObject{{"command", command}}}};
    const QJsonObject use{{"type", "assistant"}, {"message", QJsonObject{{"content", QJsonArray{call}}}}};
    const QJsonObject answer{{"type", "tool_result"}, {"tool_use_id", "1"}, {"content", output}};
    const QJsonObject result{{"type", "user"}, {"message", QJsonObject{{"content", QJsonArray{answer}}}}};
    return line(ask) + line(use) + line(result);
}

TEST(TurnWork, APushOrPullRequestOfTheTurnGoesToTheSessionsPromise) {
    struct Row {
        const char* why;
        const char* command;
        const char* output;
        std::optional<PullRequestRef> pull;
        std::optional<QString> branch;
    };
    const Row rows[] = {
        {"a pull request opened", "git push && gh pr create --fill",
         "remote: https://github.com/ann/shop/pull/new/fix-dates\nhttps://github.com/ann/shop/pull/42\n",
         PullRequestRef{QStringLiteral("ann/shop"), 42, Url(QStringLiteral("https://github.com/ann/shop/pull/42"))},
         std::nullopt},
        {"a branch pushed", "git push -u origin fix-dates", "remote: https://github.com/ann/shop/pull/new/fix-dates\n",
         std::nullopt, QStringLiteral("fix-dates")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral(".claude/projects/shop/s-1.jsonl"));
        test::put(path, commandTurn(row.command, row.output));

        test::ModelWorld world;
        OwnedModel modelOwned(world.env());
        AppModel& model = *modelOwned;
        agentsState(model).agentHome = Url(QUrl::fromLocalFile(home.path()).toString());
        Loop agentCard;
        agentCard.id = QStringLiteral("claude:s-1");
        agentCard.kind = Loop::Kind::reply;
        agentCard.status = Loop::Status::open;
        agentCard.agent = AgentRef{};
        Loop promise;
        promise.id = QStringLiteral("promise:1");
        promise.kind = Loop::Kind::promise;
        promise.status = Loop::Status::open;
        promise.promise = PromiseRef{};
        AgentSessionRef session;
        session.sessionId = QStringLiteral("s-1");
        promise.promise->agentSession = session;
        coreState(model).setLoops({agentCard, promise});

        HookInput input;
        input.sessionId = QStringLiteral("s-1");
        agents::attachTurnWork(model, path, agentCard.id, input);
        const QDeadlineTimer deadline(5000);
        while (!findLoop(model, agentCard.id)->agent->work && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(findLoop(model, agentCard.id)->agent->work);

        const PromiseRef& after = *findLoop(model, promise.id)->promise;
        EXPECT_EQ(after.pullRequest, row.pull);
        ASSERT_EQ(after.pushedBranch.has_value(), row.branch.has_value());
        if (row.branch) {
            EXPECT_EQ(after.pushedBranch->repo, QStringLiteral("ann/shop"));
            EXPECT_EQ(after.pushedBranch->branch, *row.branch);
            EXPECT_EQ(after.pushedBranch->pushedAt, std::optional(coreState(model).exactNow));
        }
    }
}

} // namespace turn_work
} // namespace
} // namespace brx
