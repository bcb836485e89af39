// A coding agent's hand-off of 12 steps, from the request as the local
// server hands it over to the card on the list: the checks, the decoding,
// the card made (a new id each time) or refreshed (the same id, some steps
// done), beside a list of 300 other cards.
#include "agents/HandoffRequest.h"
#include "agents/HookRoutes.h"
#include "bench/QtBenchMain.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brx {
namespace {

const QString kToken = QStringLiteral("0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31");

QByteArray twelveSteps(const QString& id) {
    QJsonArray steps;
    for (int i = 0; i < 12; ++i)
        steps.append(QJsonObject{
            {"title", QStringLiteral("Step %1: add the key to the dashboard").arg(i + 1)},
            {"detail", QStringLiteral("Open [the page](https://example.com/keys) and run:\n```sh\nvercel env add KEY\n```")},
            {"link", "https://dashboard.example.com/keys"},
            {"copy", "KEY_NAME"}});
    return QJsonDocument(QJsonObject{{"title", "Set up billing"}, {"steps", steps}, {"id", id}, {"project", "api"}})
        .toJson(QJsonDocument::Compact);
}

struct HandoffRun {
    HandoffRun() {
        model.core().savingStopped = true;
        model.agents().hookToken = kToken;
        model.list().notifier->deliver = [](const Notifier::Notification&) {};
        std::vector<Loop> cards;
        for (int i = 0; i < 300; ++i)
            cards.push_back(test::loop(QStringLiteral("gmail:%1").arg(i), Loop::Kind::reply));
        model.core().setLoops(std::move(cards));
    }
    HTTPRequest request(const QString& id) const {
        HTTPRequest r;
        r.method = QStringLiteral("POST");
        r.path = QStringLiteral("/handoff");
        r.headers = {{QStringLiteral("host"), QStringLiteral("127.0.0.1:47321")},
                     {QStringLiteral("x-brenvix-token"), kToken}};
        r.body = twelveSteps(id);
        return r;
    }
    test::ModelWorld world;
    AppModel model{world.env()};
};

void BM_HandoffOfTwelveSteps(benchmark::State& state) {
    HandoffRun run;
    const bool fresh = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const HTTPRequest request = run.request(fresh ? QStringLiteral("list %1").arg(n++) : QStringLiteral("list"));
        state.ResumeTiming();
        const HTTPResponse answer =
            test::finish(agents::handleLocalRequest(ModelPointer(&run.model), request, CancelToken()));
        if (answer.status != 200)
            state.SkipWithError("the hand-off was refused");
        if (fresh) {
            // Each new card leaves again, so that the list stays as large.
            state.PauseTiming();
            run.model.core().mutateLoops([](std::vector<Loop>& loops) {
                std::erase_if(loops, [](const Loop& l) { return l.kind == Loop::Kind::handoff; });
            });
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HandoffOfTwelveSteps)->ArgName("new")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN();
