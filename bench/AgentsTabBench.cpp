// Opening the settings window on its Agents tab, with the fix groups of a
// chosen repository whose fixes start on their own with Cursor: from asking
// for the window to its first frame. The engine has loaded the types once.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_AgentsTabBench

#include "bench/ViewBench.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

void BM_OpenAgentsTabWithFixGroups(benchmark::State& state) {
    bench::WindowBenchWorld bench;
    const FixTracker repo{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("acme/app")};
    TextList repos;
    for (int i = 0; i < 40; ++i)
        repos.push_back(QStringLiteral("acme/repo-%1").arg(i));
    repos.push_back(repo.id);
    bench.model.agents().setFixRepositories(repos);
    bench.model.sources().mutateSecrets([](TextMap<QString>& all) { all[QString(Keychain::cursorApiKey)] = QStringLiteral("ck"); });
    FixAutoStart s;
    s.isOn = true;
    s.agent = CodingAgent::cursor;
    bench.model.core().mutatePrefs([&](Preferences& p) {
        p.fixTracker = repo;
        p.fixAutoStart[trackers::autoStartKey(repo.tracker, repo.id)] = s;
    });
    bench.model.list().setSettingsTab(QStringLiteral("agents"));
    bench.timeOpening(state, QStringLiteral("settings"));
}
BENCHMARK(BM_OpenAgentsTabWithFixGroups)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
