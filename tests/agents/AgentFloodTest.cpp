// Coding agents that ask a great deal, or a runaway loop holding the hook
// token: what the asks hold ends with them, the asks that may wait at once
// are capped, and a flood leaves saves and the administrator's locks alone.
#include "agents/AgentAsks.h"
#include "agents/AgentReviews.h"
#include "agents/HookHandlers.h"
#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"
#include "foundation/Clock.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "platform/AtomicFile.h"
#include "platform/LocalListener.h"
#include "state/ManagedSettings.h"
#include "ui/Notifier.h"

#include "tests/support/Async.h"
#include "tests/support/ConnectionFlood.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace brx::agentflood {
namespace {

const QString kToken = QStringLiteral("0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31");

QByteArray permission(const QString& session) {
    return R"({"hook_event_name":"PermissionRequest","session_id":")" + session.toUtf8() +
           R"(","cwd":"/home/ann/shop","tool_name":"Bash","tool_input":{"command":"npm test"}})";
}
QByteArray question(const QString& session) {
    return R"({"hook_event_name":"PreToolUse","session_id":")" + session.toUtf8() +
           R"(","cwd":"/home/ann/shop","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":)"
           R"("Which port?","header":"Port","multiSelect":false,"options":[{"label":"8080"},{"label":"5173"}]}]}})";
}
QByteArray stop(const QString& session) {
    return R"({"hook_event_name":"Stop","session_id":")" + session.toUtf8() +
           R"(","cwd":"/home/ann/shop","last_assistant_message":"Done. Shall I run the linter too?"})";
}

QByteArray hookPost(quint16 port, const char* path, const QByteArray& body) {
    return "POST " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nx-brenvix-token: " + kToken.toLatin1() + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

int descriptors() { return openDescriptors().value_or(-1); }

// Runs the event loop until `done`, without pausing between turns; false
// after five seconds.
bool soon(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(5000)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

struct Reply {
    bool ended = false;
    std::optional<QByteArray> bytes;
};

QCoro::Task<> hook(ModelPointer model, QByteArray body, std::shared_ptr<Reply> reply) {
    reply->bytes = co_await agents::answerHookEvent(model, std::move(body), LoopSource::claudeCode, CancelToken());
    reply->ended = true;
}

// A model whose agents reach it through the hook server, on `clock`.
struct FloodWorld {
    explicit FloodWorld(Clock* clock = nullptr) : modelOwned(envOn(clock)) {
        coreState(model).savingStopped = true;
        listState(model).notifier->deliver = [](const Notifier::Notification&) {};
        agentsState(model).hookToken = kToken;
        agentsState(model).mutateAgentsSetUp([](auto& s) { s.insert(LoopSource::claudeCode); });
    }
    AppModelEnv envOn(Clock* clock) {
        AppModelEnv env = world.env();
        if (clock) env.clock = clock;
        return env;
    }
    std::shared_ptr<Reply> ask(const QByteArray& body) {
        auto reply = std::make_shared<Reply>();
        hooks.push_back(hook(ModelPointer(&model), body, reply));
        settle();
        return reply;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    std::optional<QString> openApproval() const {
        for (const Loop& l : coreState(model).loops())
            if (l.kind == LoopKind::approval && l.status == LoopStatus::open) return l.id;
        return std::nullopt;
    }
    std::unique_ptr<LocalHTTPServer> server(Clock& clock) {
        ModelPointer guard(&model);
        auto server = std::make_unique<LocalHTTPServer>(
            clock, LocalHTTPServer::Limits{},
            [guard](HTTPRequest r, CancelToken hungUp) {
                return agents::handleLocalRequest(guard, std::move(r), std::move(hungUp));
            },
            agents::cancelsOnHangUp);
        EXPECT_TRUE(server->start(0));
        return server;
    }

    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    std::vector<QCoro::Task<>> hooks;
};

// Asks sent one at a time over the hook server on the system clock, each
// answered on its card or withdrawn by its agent: their hold timers end with
// them, so the descriptors the program holds stay where they were.
TEST(AgentFlood, AsksThatEndedLeaveTheDescriptorsWhereTheyWere) {
    FloodWorld w(&Clock::system());
    std::unique_ptr<LocalHTTPServer> server = w.server(Clock::system());
    const auto oneAsk = [&](int i) {
        const bool withdrawn = i % 2 == 1;
        QTcpSocket agent;
        agent.connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(agent.waitForConnected(5000));
        agent.write(hookPost(server->port(), withdrawn ? "/hooks/codex" : "/hooks/claude",
                             permission(QStringLiteral("s-%1").arg(i))));
        ASSERT_TRUE(soon([&] { return w.openApproval().has_value(); }));
        const QString id = *w.openApproval();
        if (withdrawn) {
            agent.abort();
        } else {
            agents::answerAgentAsk(w.model, id, AgentDecision::allow());
            QByteArray answer;
            ASSERT_TRUE(soon([&] {
                answer += agent.readAll();
                return agent.state() == QAbstractSocket::UnconnectedState || answer.contains("allow");
            }));
        }
        ASSERT_TRUE(soon([&] { return !agents::isAsking(w.model, id); }));
    };
    // What the first asks set up once (the timer source, the sockets' own
    // helpers) is in the count from the start.
    for (int i = 0; i < 2; ++i) oneAsk(i);
    w.settle();
    const int before = descriptors();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 400; ++i) {
        oneAsk(i);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_TRUE(soon([&] { return descriptors() <= before + 3; }))
        << before << " descriptors before, " << descriptors() << " after";
}

// The ask that comes past a cap gets no card and is answered at once as a
// hold that ran out is: with nothing, for the agent's terminal. Room comes
// back as asks end, and each ended ask lets go of its timer.
TEST(AgentFlood, AsksPastTheCapsAreLeftForTheTerminalAtOnce) {
    struct Row {
        const char* what;
        QByteArray (*ask)(const QString& session);
        bool perSession; // a stop settles its own session's asks first
    };
    const Row rows[] = {
        {"a permission request", permission, true}, {"a question", question, true}, {"a held stop", stop, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FloodWorld w;
        const auto isTurnedAway = [&](const QString& session) {
            const std::size_t cards = coreState(w.model).loops().size();
            const std::shared_ptr<Reply> reply = w.ask(row.ask(session));
            EXPECT_EQ(coreState(w.model).loops().size(), cards) << "no card for an ask turned away";
            return reply->ended && !reply->bytes;
        };
        std::vector<std::shared_ptr<Reply>> waiting;
        for (int i = 0; i < agents::kMostWaitingAsksPerSession; ++i)
            waiting.push_back(w.ask(permission(QStringLiteral("s-1"))));
        if (row.perSession) {
            EXPECT_TRUE(isTurnedAway(QStringLiteral("s-1")));
        }

        // Other sessions fill the room in all.
        for (int i = agents::kMostWaitingAsksPerSession; i < agents::kMostWaitingAsks; ++i)
            waiting.push_back(w.ask(permission(QStringLiteral("t-%1").arg(i / agents::kMostWaitingAsksPerSession))));
        ASSERT_TRUE(std::ranges::none_of(waiting, [](const auto& r) { return r->ended; }));
        EXPECT_EQ(agentsState(w.model).pending.size(), std::size_t(agents::kMostWaitingAsks));
        EXPECT_TRUE(isTurnedAway(QStringLiteral("u-1")));
        // So is a new review, with a sentence for its agent.
        agents::AgentReviewRequest review;
        review.title = QStringLiteral("Ship the release?");
        review.id = QStringLiteral("r-1");
        const ToolReply turnedAway =
            test::finish(agents::requestReview(ModelPointer(&w.model), review, LoopSource::claudeCode));
        EXPECT_TRUE(turnedAway.isError);
        EXPECT_TRUE(turnedAway.text.contains(u"ask in the terminal")) << turnedAway.text.toStdString();

        // One answered: the session may ask again.
        agents::answerAgentAsk(w.model, *w.openApproval(), AgentDecision::deny());
        w.settle();
        const std::shared_ptr<Reply> again = w.ask(row.ask(QStringLiteral("s-1")));
        EXPECT_FALSE(again->ended);

        const std::size_t asks = agentsState(w.model).pending.size();
        const int timers = w.world.clock.heldWaits();
        agents::giveUpAgentWaits(w.model);
        w.settle();
        EXPECT_TRUE(again->ended);
        EXPECT_EQ(w.world.clock.heldWaits(), timers - int(asks));
    }
}

// 1,100 agents' permission requests held open at once, under a desktop's
// usual limit of 1,024 open files: the caps keep the descriptors they would
// take, so saves still work and the managed settings still read as locked.
TEST(AgentFlood, AHeldFloodLeavesSavesAndTheManagedLocks) {
    if (test::ScopedOpenFilesLimit::hard() < 4096) GTEST_SKIP() << "the hard limit leaves no room for the flood";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ManagedSettingsFile managed{dir.filePath(QStringLiteral("managed.json")), ::getuid()};
    {
        QFile file(managed.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"AgentsReadList":false})");
    }
    ASSERT_EQ(readManagedValues(managed).agentsReadList, false);

    const test::ScopedOpenFilesLimit desktop(1024);
    FloodWorld w(&Clock::system());
    std::unique_ptr<LocalHTTPServer> server = w.server(Clock::system());
    // A hundred sessions of eleven asks each: the cap in all is met first.
    std::vector<QByteArray> requests;
    for (int i = 0; i < 100; ++i)
        requests.push_back(hookPost(server->port(), "/hooks/claude", permission(QStringLiteral("s-%1").arg(i))));
    test::ConnectionFlood flood = test::ConnectionFlood::toPort(server->port(), 1100, agents::kMostWaitingAsks, requests);
    ASSERT_TRUE(flood.made(60000));
    EXPECT_EQ(agentsState(w.model).pending.size(), std::size_t(agents::kMostWaitingAsks));
    EXPECT_FALSE(descriptorsRunLow()) << descriptors() << " descriptors held";

    QString error;
    EXPECT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("widget.json")), "{}",
                                    QFile::ReadOwner | QFile::WriteOwner, &error))
        << error.toStdString();
    EXPECT_EQ(readManagedValues(managed).agentsReadList, false);
}

} // namespace
} // namespace brx::agentflood
