// The local HTTP server under the loads agents and other programs put on it:
// one client dripping a 1 MiB request a byte at a time (what it costs the
// main thread), and the round trip of one request, from its first byte in to
// the last byte of its answer out, while 100 other requests wait on the user.
// Clients run on threads of their own with plain sockets, so that their work
// is left out of the main thread's time. The last one goes the whole ask
// road: a permission request raises its approval card (and notification) in
// a model with 100 other asks waiting, a test hook allows it from the card,
// and the agent reads the decision.
#include "agents/AgentAsks.h"
#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"
#include "bench/QtBenchMain.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServerThread.h"
#include "ui/Notifier.h"

#include <QCoreApplication>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <QMetaObject>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

// A connected socket to 127.0.0.1:`port`, sending each write at once.
int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Reads until the server closes; the bytes read.
QByteArray readToEnd(int fd) {
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    return answer;
}

QByteArray head(quint16 port, const char* path, qsizetype length) {
    return QByteArray("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

// Runs `client` on a thread of its own and the event loop, sleeping while
// there is nothing to do, until the client is done; its result.
template <class F> auto serveUntilDone(F client) {
    std::future<decltype(client())> done = std::async(std::launch::async, [client] {
        auto result = client();
        // Wakes the main thread's wait for events.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        return result;
    });
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done.get();
}

// Requests to "/wait" wait until the run ends; any other is answered at once.
struct Server {
    Server()
        : server(clock, LocalHTTPServer::Limits{},
                 [this](HTTPRequest request, CancelToken) -> QCoro::Task<HTTPResponse> {
                     if (request.path == QLatin1StringView("/wait")) co_await sleepFor(clock, 1e9, stop);
                     co_return HTTPResponse{200, "application/json", R"({"ok":true})"};
                 }) {
        if (!server.start(0)) std::abort();
    }
    ~Server() { stop.cancel(); }
    test::FakeClock clock;
    CancelToken stop;
    LocalHTTPServer server;
};

void BM_DripOf1MiBOneByteAtATime(benchmark::State& state) {
    Server s;
    const quint16 port = s.server.port();
    for (auto _ : state) {
        const double before = test::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const QByteArray answer = serveUntilDone([port] {
            const int fd = connectTo(port);
            const QByteArray bytes = head(port, "/drip", 1024 * 1024) + QByteArray(1024 * 1024, 'x');
            for (const char byte : bytes)
                if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;
            QByteArray got = readToEnd(fd);
            ::close(fd);
            return got;
        });
        if (!answer.startsWith("HTTP/1.1 200 ")) state.SkipWithError("no answer to the drip");
        state.SetIterationTime(test::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before);
    }
}
BENCHMARK(BM_DripOf1MiBOneByteAtATime)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 100 connections, each having sent what `bytes` makes for its number.
template <class F> std::vector<int> openWaiting(quint16 port, F bytes) {
    std::vector<int> waiting;
    for (int i = 0; i < 100; ++i) {
        const int fd = connectTo(port);
        const QByteArray sent = bytes(i);
        if (::send(fd, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL) != sent.size()) std::abort();
        waiting.push_back(fd);
    }
    return waiting;
}

// Times each iteration's round trip of `request`, from connecting to the
// answer's last byte; an answer without `expected` fails the run. The median
// goes into the counters, and the waiting connections are closed.
void timeRoundTrips(benchmark::State& state, quint16 port, const QByteArray& request, const QByteArray& expected,
                    const std::vector<int>& waiting) {
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = serveUntilDone([port, &request, &expected] {
            const auto start = std::chrono::steady_clock::now();
            const int fd = connectTo(port);
            ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
            const QByteArray answer = readToEnd(fd);
            ::close(fd);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return answer.startsWith("HTTP/1.1 200 ") && answer.contains(expected) ? seconds : -1.0;
        });
        if (seconds < 0) state.SkipWithError("no answer");
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2] * 1000;
    for (const int fd : waiting) ::close(fd);
}

void BM_RoundTripWith100Waiting(benchmark::State& state) {
    Server s;
    const quint16 port = s.server.port();
    const std::vector<int> waiting = openWaiting(port, [port](int) { return head(port, "/wait", 2) + "{}"; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QByteArray request = head(port, "/hooks/claude", 26) + R"({"hook_event_name":"Stop"})";
    timeRoundTrips(state, port, request, {}, waiting);
}
BENCHMARK(BM_RoundTripWith100Waiting)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

const QByteArray kToken = "0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31";

QByteArray permissionRequest(quint16 port, const QByteArray& session) {
    const QByteArray body = R"({"hook_event_name":"PermissionRequest","session_id":")" + session +
                            R"(","cwd":"/home/ann/shop","tool_name":"Bash","tool_input":{"command":"npm test"}})";
    return "POST /hooks/claude HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nx-brenvix-token: " + kToken + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// The app's model behind the real routes, and the test hook that allows each
// approval of the session "timed" from its card as soon as it is raised.
struct AskServer {
    AskServer() {
        model.core().savingStopped = true;
        model.list().notifier->deliver = [](const Notifier::Notification&) {};
        model.agents().hookToken = QString::fromLatin1(kToken);
        ModelPointer weak(&model);
        server = std::make_unique<LocalHTTPServer>(
            world.clock, LocalHTTPServer::Limits{},
            [weak](HTTPRequest request, CancelToken hungUp) {
                return agents::handleLocalRequest(weak, std::move(request), std::move(hungUp));
            },
            agents::cancelsOnHangUp);
        if (!server->start(0)) std::abort();
        QObject::connect(&model.core(), &CoreState::loopsChanged, &model, [this] {
            for (const Loop& loop : model.core().loops())
                if (loop.kind == LoopKind::approval && loop.status == LoopStatus::open && loop.agent &&
                    loop.agent->sessionId == u"timed")
                    QMetaObject::invokeMethod(
                        &model, [this, id = loop.id] { agents::answerAgentAsk(model, id, AgentDecision::allow()); },
                        Qt::QueuedConnection);
        });
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    std::unique_ptr<LocalHTTPServer> server;
};

void BM_ApprovalRoundTripWith100AsksWaiting(benchmark::State& state) {
    AskServer s;
    const quint16 port = s.server->port();
    const std::vector<int> waiting =
        openWaiting(port, [port](int i) { return permissionRequest(port, "waiting-" + QByteArray::number(i)); });
    while (s.model.core().loops().size() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    timeRoundTrips(state, port, permissionRequest(port, "timed"), R"("behavior":"allow")", waiting);
}
BENCHMARK(BM_ApprovalRoundTripWith100AsksWaiting)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN();
