// What an agent waits on for search_context: the call from its request bytes
// through the tool server and the search of 20,000 indexed items (no live
// source) to the answer text, as the 99th percentile; and the server's own
// part, with a search that answers at once.
#include "agents/ToolServer.h"
#include "bench/QtBenchMain.h"
#include "context/ContextLayer.h"
#include "context/ContextStore.h"
#include "context/ContextToolAnswers.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Builds JSON-RPC search calls and runs each through answerMCPRequest, one at a time on the
// calling thread. searchCall makes the request and timed clocks it and checks the answer; both
// benchmarks share these two, so they differ only in the handlers behind the server. One puts an
// app model and a filled ContextStore there, the other a coroutine that returns a fixed string.
// The token below goes into the request header and is also what the server is told to expect, so
// the two must stay the same.
const QString kToken = QStringLiteral("T0KEN");

HTTPRequest searchCall(int n) {
    HTTPRequest r;
    r.method = QStringLiteral("POST");
    r.path = QStringLiteral("/mcp/chat");
    r.headers.insert(QStringLiteral("x-brenvix-token"), kToken);
    r.body = QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"method":"tools/call","params":{"name":"search_context",)"
                            R"("arguments":{"query":"budget review %2","limit":10}}})")
                 .arg(n)
                 .arg(n % 20000)
                 .toUtf8();
    return r;
}

ContextItem indexedItem(int n) {
    ContextItem i;
    i.key = QStringLiteral("card:%1").arg(n);
    i.source = ContextItem::Source::card;
    i.ref = QStringLiteral("{}");
    i.at = Timestamp{800'000'000.0 - n * 3600.0};
    i.title = QStringLiteral("Budget review %1").arg(n);
    i.gist = QStringLiteral("Numbers for the quarter, item %1, with the plan and the open questions").arg(n);
    ContextParticipant p;
    p.name = QStringLiteral("Person %1").arg(n % 500);
    p.email = QStringLiteral("person%1@company%2.com").arg(n % 500).arg(n % 40);
    i.participants = {p};
    return i;
}

double percentile99(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    // With 300 samples the index is 297, which leaves two slower ones above it; no samples at all
    // give 0.
    return ms.empty() ? 0 : ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.99))];
}

// Times each round trip; reports the 99th percentile in milliseconds.
template <class Run> void timed(benchmark::State& state, Run run) {
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const HTTPResponse answer = run(n++);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Checked after the sample is taken, so the scan of the body stays out of p99_ms, though
        // it counts in the library's own time. The match is on exact bytes: a space after the
        // colon in the answer would fail the run.
        if (!answer.body.contains("\"isError\":false")) state.SkipWithError("no answer");
        benchmark::DoNotOptimize(answer);
    }
    state.counters["p99_ms"] = percentile99(std::move(ms));
}

void BM_SearchContextRoundTripOver20000Items(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    auto store = std::make_shared<ContextStore>(std::nullopt, 300, Clock::system());
    std::vector<ContextItem> indexed;
    for (int i = 0; i < 20000; ++i) indexed.push_back(indexedItem(i));
    // Waited for here, so the index is full before the first search is timed.
    test::finish(store->write(std::move(indexed)));
    model.agents().contextLayer = std::make_shared<ContextLayer>(store);
    MCPToolHandlers handlers;
    context::offerContextTools(handlers, context::contextToolHandlers(&model));
    timed(state, [&](int n) { return test::finish(answerMCPRequest(searchCall(n), kToken, handlers)); });
}
BENCHMARK(BM_SearchContextRoundTripOver20000Items)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ToolServerOwnPartOfASearch(benchmark::State& state) {
    MCPToolHandlers handlers;
    // Only the search handler is filled in, which is enough because searchCall asks for no other
    // tool.
    context::offerContextTools(handlers, {[](context::ContextSearchRequest) -> QCoro::Task<QString> {
                                              co_return QStringLiteral("1 result for “budget”.");
                                          },
                                          {},
                                          {}});
    timed(state, [&](int n) { return test::finish(answerMCPRequest(searchCall(n), kToken, handlers)); });
}
BENCHMARK(BM_ToolServerOwnPartOfASearch)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN();
