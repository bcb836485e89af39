// The freshness lines with twelve watched sources, every one failing and
// Gmail stale: eight Google accounts, Slack, GitHub, Linear and Granola.
// Budget: 50 µs. The second case moves the clock a day forward and back
// each time, so that no start's words are kept: the cost after a new day.
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "bench/QtBenchMain.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Twelve failing sources, the last a day and more ago; the clock at `now`.
void twelveFailingSources(AppModel& model, Timestamp now) {
    test::setNow(model, now);
    model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    std::vector<GoogleAccount> accounts;
    for (int i = 0; i < 8; ++i)
        accounts.push_back(test::googleAccount(QStringLiteral("me%1@example.com").arg(i)));
    model.sources().setGoogleAccounts(accounts);
    model.sources().setGoogleSyncedAt(now - 3600);
    model.sources().setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("t")},
                                {QString(Keychain::githubToken), QStringLiteral("t")},
                                {QString(Keychain::linearApiKey), QStringLiteral("t")}});
    model.day().setGranolaConnected(true);
    const std::vector<ErrorSource> watched = watchedSources(model);
    for (size_t i = 0; i < watched.size(); ++i) {
        model.core().exactNow = now - 86400 - 60 * double(i);
        model.recordFailure(watched[i], QStringLiteral("Boom"));
    }
    model.core().exactNow = now;
}

void BM_FreshnessLinesOfTwelveSources(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    const Timestamp now{1741168800};
    twelveFailingSources(model, now);
    for (auto _ : state)
        benchmark::DoNotOptimize(sourceFreshnessLines(model));
    state.counters["sources"] = double(watchedSources(model).size());
}
BENCHMARK(BM_FreshnessLinesOfTwelveSources)->Unit(benchmark::kMicrosecond);

void BM_FreshnessLinesOfTwelveSourcesOnANewDay(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    const Timestamp now{1741168800};
    twelveFailingSources(model, now);
    bool later = false;
    for (auto _ : state) {
        later = !later;
        model.core().exactNow = later ? now + 86400 : now;
        benchmark::DoNotOptimize(sourceFreshnessLines(model));
    }
}
BENCHMARK(BM_FreshnessLinesOfTwelveSourcesOnANewDay)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
