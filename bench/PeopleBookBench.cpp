// The people book for 300 people and 2,000 cards: building every entry
// (one ledger per person) and arranging the rows, which should stay under
// 30 ms; and a read a second later with nothing changed, which finds the
// kept entries and builds nothing. Both also over the saved states of 5,000
// cards with 1,000 people and 20,000 with 4,000; and finding a person by key
// with the people of the open list found afresh (under 20 ms at 5,000 cards,
// 100 ms at 20,000).
#include "bench/UserSizedState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "people/FindPeople.h"
#include "people/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kCards = 2000;
constexpr int kPeople = 300;
const Timestamp kNow{800000000};

std::vector<Loop> cards() {
    static constexpr Loop::Kind kinds[] = {Loop::Kind::reply,    Loop::Kind::review,   Loop::Kind::promise,
                                           Loop::Kind::followUp, Loop::Kind::reminder, Loop::Kind::question};
    std::vector<Loop> out;
    out.reserve(kCards);
    for (int i = 0; i < kCards; ++i) {
        Loop l = test::loop(QStringLiteral("c%1").arg(i), kinds[i % std::size(kinds)],
                            i % 3 ? Loop::Source::gmail : Loop::Source::slack);
        const int who = i % kPeople;
        l.counterpart = QStringLiteral("Person %1").arg(who);
        l.counterpartEmail = QStringLiteral("person%1@company%2.test").arg(who).arg(who % 60);
        l.title = QStringLiteral("About the quarterly numbers %1").arg(i);
        l.rank = double(i % 17) / 17;
        l.receivedAt = kNow - 3600.0 * (i % 400);
        if (i % 11 == 0)
            l.snoozedUntil = kNow + 86400;
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<Activity> history() {
    std::vector<Activity> out;
    for (int i = 0; i < 1000; ++i) {
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        a.at = kNow - 600.0 * i;
        a.counterpart = QStringLiteral("Person %1").arg(i % kPeople);
        if (i % 2) {
            GmailRef ref;
            ref.replyTo = QStringLiteral("person%1@company%2.test").arg(i % kPeople).arg((i % kPeople) % 60);
            a.gmail = ref;
        }
        out.push_back(std::move(a));
    }
    return out;
}

// The model of a run: the benchmark's own list and history, or a saved
// state of a user's size.
struct Stocked {
    explicit Stocked(benchmark::State& state) {
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
            loaded.emplace(*size);
            model = loaded->model.get();
            return;
        }
        own = std::make_unique<AppModel>(test::modelEnv());
        model = own.get();
        test::setNow(*model, kNow);
        model->core().setLoops(cards());
        model->list().setActivity(history());
    }
    std::optional<bench::LoadedUserState> loaded;
    std::unique_ptr<AppModel> own;
    AppModel* model = nullptr;
};

void BM_PeopleBookBuilt(benchmark::State& state) {
    Stocked stocked(state);
    AppModel& model = *stocked.model;
    const std::vector<Loop> all = model.core().loops();
    for (auto _ : state) {
        state.PauseTiming();
        model.core().setLoops({});
        model.core().setLoops(all);
        state.ResumeTiming();
        benchmark::DoNotOptimize(people::peopleRows(model));
    }
}
BENCHMARK(BM_PeopleBookBuilt)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

void BM_PeopleBookKept(benchmark::State& state) {
    Stocked stocked(state);
    AppModel& model = *stocked.model;
    (void)people::peopleRows(model);
    const qint64 generation = model.core().keptPeopleEntries.generation();
    double second = 0;
    for (auto _ : state) {
        // The one-second tick within the minute moves only the exact time.
        model.core().exactNow = kNow + (second = second < 50 ? second + 1 : 0);
        benchmark::DoNotOptimize(people::peopleRows(model));
    }
    if (model.core().keptPeopleEntries.generation() != generation)
        state.SkipWithError("the entries were built again with nothing changed");
}
BENCHMARK(BM_PeopleBookKept)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

// Picking a person from the palette: the people and companies of the open
// list found afresh (as after a change of a card), then the person of a key.
void BM_PersonForKey(benchmark::State& state) {
    Stocked stocked(state);
    AppModel& model = *stocked.model;
    const std::vector<Person> everyone = people::listPeople(model);
    if (everyone.empty()) {
        state.SkipWithError("nobody on the open list");
        return;
    }
    const QString key = everyone.back().key();
    for (auto _ : state) {
        model.core().keptFoundPeople.invalidate();
        benchmark::DoNotOptimize(people::personForKey(model, key));
    }
    state.counters["people"] = double(everyone.size());
    state.counters["cards"] = double(people::findingCards(model).size());
}
BENCHMARK(BM_PersonForKey)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
