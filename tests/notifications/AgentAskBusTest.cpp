// A coding agent's asks as they reach a notification server on the test's own
// bus: the approval and its buttons, the answer given from the notification
// going back to the waiting hook, a risky command offered no Allow, and a
// question answered with one tap.

#include "agents/AgentAsks.h"
#include "agents/HookHandlers.h"
#include "agents/PermissionRequests.h"
#include "foundation/Clock.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "platform/DesktopNotifications.h"
#include "shell/NotificationAnswers.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/Async.h"
#include "ui/NotificationDelegate.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::agent_ask_bus {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QByteArray request(const char* tool, const char* input) {
    return QByteArray(R"({"hook_event_name":"PermissionRequest","session_id":"s-1","cwd":"/home/ann/shop",)"
                      R"("tool_name":")") +
           tool + R"(","tool_input":)" + input + "}";
}

struct Reply {
    bool ended = false;
    std::optional<QByteArray> bytes;
};

struct AgentAsksOnBus : test::ModelOnBus {
    std::vector<QCoro::Task<>> hooks;

    void SetUp() override {
        ModelOnBus::SetUp();
        if (IsSkipped())
            return;
        // The answers of the notification go where the program sends them.
        answers->onAgentDecision = [this](const QString& id, const AgentDecision& decision) {
            shell::agentDecisionFromNotification(model, id, decision);
        };
        answers->onAgentChoice = [this](const QString& id, qsizetype index) {
            shell::agentChoiceFromNotification(model, id, index);
        };
        shell::notificationAnswers(model).onOpenLoop = [this](const QString& id) { opened.push_back(id); };
        // The model's own notifier posts on the bus: a question's one-tap
        // choices are registered with it.
        listState(model).notifier->deliver = nullptr;
        listState(model).notifier->setAnswers(answers);
        listState(model).notifier->setDesktop(std::make_unique<DesktopNotifications>(client->bus()));
    }
    void TearDown() override {
        if (!IsSkipped()) listState(model).notifier->setDesktop(nullptr);
        ModelOnBus::TearDown();
    }
    // Sends the hook's request; its reply comes once the user answers.
    std::shared_ptr<Reply> ask(QByteArray body) {
        auto reply = std::make_shared<Reply>();
        hooks.push_back([](ModelPointer m, QByteArray b, std::shared_ptr<Reply> out) -> QCoro::Task<> {
            out->bytes = co_await agents::answerHookEvent(m, std::move(b), LoopSource::claudeCode, CancelToken());
            out->ended = true;
        }(ModelPointer(&model), std::move(body), reply));
        return reply;
    }
    // The notification the server was last asked to show, once it names an
    // agent's card.
    std::optional<test::FakeNotificationServer::Notified> notifiedAgent() {
        if (!test::spinUntil([&] {
                return !server->notified.empty() &&
                       answers->identifierOf(server->notified.back().number).startsWith(q("agent:"));
            }))
            return std::nullopt;
        return server->notified.back();
    }
};

TEST_F(AgentAsksOnBus, TheNotificationsDenyAnswersTheWaitingHook) {
    std::shared_ptr<Reply> reply = ask(request("Bash", R"({"command":"ls -la"})"));
    const auto shown = notifiedAgent();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->actions.contains(q(NotificationDelegate::kAllow)));
    EXPECT_TRUE(shown->actions.contains(q(NotificationDelegate::kDeny)));
    const QString id = answers->identifierOf(shown->number);
    const Loop card = *findLoop(model, id);
    EXPECT_FALSE(reply->ended);

    server->invoke(shown->number, q(NotificationDelegate::kDeny));
    ASSERT_TRUE(test::spinUntil([&] { return reply->ended; }));
    EXPECT_EQ(reply->bytes, agents::approvalReply(card, AgentDecision::deny()));
    EXPECT_EQ(findLoop(model, id)->status, LoopStatus::done);
}

// A command that may only be allowed at the computer gets no Allow on its
// notification, and an Allow sent for it anyway is not taken.
TEST_F(AgentAsksOnBus, ARiskyCommandIsAllowedOnlyFromItsCard) {
  for (const char* command : {"git push --force origin main", "mail bob@example.com"}) {
    SCOPED_TRACE(command);
    opened.clear();
    std::shared_ptr<Reply> reply = ask(request("Bash", (QByteArray(R"({"command":")") + command + "\"}").constData()));
    const auto shown = notifiedAgent();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->actions.contains(q(NotificationDelegate::kAllow)));
    EXPECT_TRUE(shown->actions.contains(q(NotificationDelegate::kDeny)));
    const QString id = answers->identifierOf(shown->number);

    server->invoke(shown->number, q(NotificationDelegate::kAllow));
    ASSERT_TRUE(test::spinUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened.back(), id) << "the card is shown for the user to decide there";
    EXPECT_FALSE(reply->ended);
    EXPECT_EQ(findLoop(model, id)->status, LoopStatus::open);
    agents::giveUpAgentWaits(model);
    ASSERT_TRUE(test::spinUntil([&] { return reply->ended; }));
  }
}

TEST_F(AgentAsksOnBus, AQuestionOfTwoOptionsIsAnsweredWithOneTap) {
    std::shared_ptr<Reply> reply = ask(request(
        "AskUserQuestion", R"({"questions":[{"question":"Which port?","header":"Port","multiSelect":false,)"
                           R"("options":[{"label":"8080"},{"label":"5173"}]}]})"));
    const auto shown = notifiedAgent();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->actions.contains(q("choose-1")));
    EXPECT_TRUE(shown->actions.contains(q("5173")));

    server->invoke(shown->number, q("choose-1"));
    ASSERT_TRUE(test::spinUntil([&] { return reply->ended; }));
    ASSERT_TRUE(reply->bytes);
    EXPECT_TRUE(reply->bytes->contains(R"("answers":{"Which port?":"5173"})")) << reply->bytes->toStdString();
}

} // namespace
} // namespace brx::agent_ask_bus
