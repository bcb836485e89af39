// Choosing a source in the one-list window over a year of mail (5,000 cards,
// mail and Slack) and over four years: the choice, and the list narrowed to
// the chosen source's cards. Budget 2 ms at 5,000 cards.

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "data/ListSource.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "state/Preferences.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

void chooseSlack(benchmark::State& state, bench::UserSize size) {
    test::ModelWorld world;
    AppModel model(world.env());
    model.core().mutatePrefs([](Preferences& p) {
        p.glassSea = true;
        p.oneList = true;
    });
    bench::fillUserSized(model, size);
    std::size_t shown = 0;
    for (auto _ : state) {
        data::chooseListSource(model, ListSource::slack);
        shown = data::loopsInChosenSource(model, model.core().loops()).size();
        state.PauseTiming();
        data::chooseListSource(model, std::nullopt);
        state.ResumeTiming();
    }
    state.counters["cards"] = double(model.core().loops().size());
    state.counters["shown"] = double(shown);
}

void BM_ChooseSlackOnAYearOfMail(benchmark::State& state) { chooseSlack(state, bench::kYearOfMail); }
BENCHMARK(BM_ChooseSlackOnAYearOfMail)->Unit(benchmark::kMillisecond);

void BM_ChooseSlackOnFourYearsOfMail(benchmark::State& state) { chooseSlack(state, bench::kFourYearsOfMail); }
BENCHMARK(BM_ChooseSlackOnFourYearsOfMail)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
