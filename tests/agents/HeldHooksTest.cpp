// The coding agents while the saved files wait for their key: every hook is
// answered at once (an agent never waits for the keyring), as when the user
// answers in its terminal, and what it adds to the list comes once the files
// are read; the tools say that the list is not open yet and do nothing.

#include "agents/HookRoutes.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/LateKeyStart.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx {
namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

HTTPRequest post(AppModel& model, const char* path, const QJsonObject& body) {
    HTTPRequest request;
    request.method = QStringLiteral("POST");
    request.path = QString::fromLatin1(path);
    request.headers.insert(QStringLiteral("x-brenvix-token"), agentsState(model).hookToken);
    request.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}

// Answered within the time the call takes without waiting for anything.
HTTPResponse answerNow(AppModel& model, HTTPRequest request) {
    QElapsedTimer took;
    took.start();
    HTTPResponse answer = test::finish(agents::handleLocalRequest(ModelPointer(&model), std::move(request), {}));
    EXPECT_LT(took.elapsed(), 1000);
    return answer;
}

void savedList(AppModel& model) {
    addLoop(model, test::gmailReply(QStringLiteral("gmail:1"), text("See you Friday.")));
}

const Loop* cardOf(AppModel& model, const QString& session) {
    return findLoop(model, QLatin1String(LoopIdPrefix::agentWait) + session);
}

TEST(HeldHooks, AreAnsweredAtOnceAndLandOnTheListOnceItIsRead) {
    test::LateKeyStart start(savedList);
    AppModel& model = start.model();
    ASSERT_FALSE(dataOpen(model));

    // The agent waits for input; another asks to run a command.
    const HTTPResponse idle = answerNow(
        model, post(model, "/hooks/claude",
                    {{"hook_event_name", "Notification"}, {"session_id", "s-idle"}, {"cwd", "/home/ann/shop"},
                     {"notification_type", "idle_prompt"}, {"message", "Claude is waiting for your input"}}));
    EXPECT_EQ(idle.status, 200);
    EXPECT_TRUE(idle.body.isEmpty());
    const HTTPResponse asks = answerNow(
        model, post(model, "/hooks/claude",
                    {{"hook_event_name", "PermissionRequest"}, {"session_id", "s-ask"}, {"cwd", "/home/ann/shop"},
                     {"tool_name", "Bash"}, {"tool_input", QJsonObject{{"command", "make deploy"}}}}));
    EXPECT_EQ(asks.status, 200);
    EXPECT_TRUE(asks.body.isEmpty()) << "no decision: the agent asks in its terminal";
    // Cursor's prompt goes on.
    const HTTPResponse cursor = answerNow(
        model, post(model, "/hooks/cursor",
                    {{"hook_event_name", "beforeSubmitPrompt"}, {"conversation_id", "c-1"}, {"prompt", "fix it"}}));
    EXPECT_EQ(cursor.body, QByteArray(R"({"continue":true})"));
    EXPECT_FALSE(cardOf(model, QStringLiteral("s-idle")));
    EXPECT_FALSE(cardOf(model, QStringLiteral("s-ask")));

    // A tool that would add to the list says why it cannot yet.
    const HTTPResponse tool = answerNow(
        model, post(model, "/mcp/claude",
                    {{"jsonrpc", "2.0"},
                     {"id", 1},
                     {"method", "tools/call"},
                     {"params", QJsonObject{{"name", "add_to_list"},
                                            {"arguments", QJsonObject{{"line", "Call the bank"}}}}}}));
    const QJsonObject result = QJsonDocument::fromJson(tool.body).object().value("result").toObject();
    EXPECT_TRUE(result.value("isError").toBool()) << tool.body.toStdString();
    EXPECT_EQ(result.value("content").toArray().at(0).toObject().value("text").toString(),
              dataClosedForAgents(DataAccess::locked));

    // Read: the saved list, and what the hooks added, in their order.
    ASSERT_TRUE(start.open());
    ASSERT_TRUE(test::spinUntil([&] { return cardOf(model, QStringLiteral("s-ask")) != nullptr; }));
    EXPECT_TRUE(findLoop(model, QStringLiteral("gmail:1")));
    ASSERT_TRUE(cardOf(model, QStringLiteral("s-idle")));
    EXPECT_EQ(cardOf(model, QStringLiteral("s-idle"))->status, Loop::Status::open);
    const Loop* terminal = cardOf(model, QStringLiteral("s-ask"));
    EXPECT_EQ(terminal->title, text("Asked you in the terminal"));
    ASSERT_TRUE(terminal->agent);
    EXPECT_EQ(terminal->agent->tool, text("terminal"));
    EXPECT_TRUE(agentsState(model).pending.empty()) << "nothing waits on an answered hook";
}

} // namespace
} // namespace brx
