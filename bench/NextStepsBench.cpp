// A card's next steps and its past, as the item panel asks for them, for an
// open reply among the 5,000 cards of a year of mail (1,000 people): the
// person has open promises, one of them at work in a coding agent.
#include "bench/UserSizedState.h"
#include "list/NextSteps.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Builds the model state that both benchmarks query: the year's cards, then three promises and one
// reply that share a person. The constructor sets the clock first, hands the finished list to the
// model and keeps a copy of the reply as the model holds it. Each benchmark makes one of these
// before its loop, so only the query on that card is timed, against a list that the loop itself
// does not refill.
struct StepsRun {
    StepsRun() {
        test::setNow(model, bench::kUserSizedNow);
        std::vector<Loop> cards = bench::userSizedCards(bench::kYearOfMail);
        const QString name = bench::userSizedName(7);
        const QString address = bench::userSizedAddress(7);
        // Starts from a generated card, so each field not set below keeps the value it has there.
        Loop reply = cards.front();
        reply.id = QStringLiteral("bench:reply");
        reply.kind = Loop::Kind::reply;
        reply.status = Loop::Status::open;
        reply.counterpart = name;
        reply.counterpartEmail = address;
        reply.draft = QStringLiteral("Thanks! I'll send you the numbers by Friday. Does that work?");
        for (int i = 0; i < 3; ++i) {
            // Copied from the reply, so the promise has the same name, address and open status;
            // that shared person is what ties it to the reply.
            Loop promise = reply;
            promise.id = QStringLiteral("bench:promise%1").arg(i);
            promise.kind = Loop::Kind::promise;
            promise.title = QStringLiteral("The quarterly numbers %1").arg(i);
            promise.promise = PromiseRef{};
            // Due one, two and three days after the fixed now: for i = 2 that is 259,200 seconds.
            promise.promise->dueDate = bench::kUserSizedNow + 86400.0 * (i + 1);
            if (i == 0) {
                AgentRun run;
                run.agent = QStringLiteral("claudeCode");
                run.sessionId = QStringLiteral("bench-session");
                run.cwd = QStringLiteral("/home/sam/numbers");
                run.startedAt = bench::kUserSizedNow - 600;
                promise.agentRun = run;
            }
            cards.push_back(std::move(promise));
        }
        // Added after the loop by copy. The list is moved into the model next, so it must not be
        // read after that.
        cards.push_back(reply);
        model.core().setLoops(std::move(cards));
        // The id has to be in the list set just above, because the result is dereferenced at once.
        card = *model.findLoop(QStringLiteral("bench:reply"));
    }
    // Declared before the model because the model's initializer calls world.env(); members are
    // destroyed in reverse, so the model also goes first.
    test::ModelWorld world;
    AppModel model{world.env()};
    Loop card;
};

void BM_NextStepsAmong5000(benchmark::State& state) {
    StepsRun run;
    for (auto _ : state)
        benchmark::DoNotOptimize(agents::nextSteps(run.model, run.card));
}
BENCHMARK(BM_NextStepsAmong5000)->Unit(benchmark::kMicrosecond);

void BM_PastAmong5000(benchmark::State& state) {
    StepsRun run;
    for (auto _ : state)
        benchmark::DoNotOptimize(agents::pastEntries(run.model, run.card, 3));
}
BENCHMARK(BM_PastAmong5000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
