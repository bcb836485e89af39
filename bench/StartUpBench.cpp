// The model's start-up and its steady state: building a model from a state
// file with a long list (what the user waits on at launch), and one second of
// the running app with nothing due (what the one-second tick costs all day).
#include "foundation/LocalCipher.h"
#include "foundation/TaskHandle.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "platform/UserDefaults.h"
#include "shell/Tasks.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedHome.h"
#include "bench/QtBenchMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace brx {
namespace {

const int kLoops = qEnvironmentVariableIsSet("BRENVIX_BENCH_LOOPS") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_LOOPS") : 5000;

// An everyday card: a mail asking for a reply, with its preview and a draft.
Loop everydayLoop(int i) {
    Loop l = test::requiredOnlyLoop();
    l.id = QStringLiteral("gmail:%1").arg(i);
    l.title = QStringLiteral("Re: the quarterly numbers %1").arg(i);
    l.preview = QStringLiteral("Could you look at the figures before Thursday? ").repeated(4);
    l.message = l.preview;
    l.counterpartEmail = QStringLiteral("ana.%1@example.com").arg(i);
    l.draft = QStringLiteral("Thanks, I'll have a look tomorrow morning and come back to you. ").repeated(3);
    l.gmail = test::fullLoop(i).gmail;
    l.rank = double(i % 97) / 97.0;
    return l;
}

// Open and waiting for the user, with nothing timed.
Loop openFullLoop(int i) {
    Loop l = test::fullLoop(i);
    l.status = Loop::Status::open;
    l.isDemo = false;
    l.closedAt.reset();
    l.resolution.reset();
    l.sendAt.reset();
    l.sendStartedAt.reset();
    l.sendFailedAt.reset();
    l.sendInterrupted.reset();
    l.snoozedUntil.reset();
    l.reminder.reset();
    return l;
}

// A private home with two saved states of `kLoops` loops, none of them due:
// everyday cards in `folder`, cards with every field filled in `fullFolder`.
struct Setup {
    QTemporaryDir home;
    test::ScopedHome scopedHome{home.path()};
    test::FakeSecretStore secrets;
    QString folder;
    QString fullFolder;
    std::unique_ptr<UserDefaults> defaults;
    Setup() {
        secrets.install();
        LocalCipher::resetKeyCacheForTesting();
        folder = home.path() + QStringLiteral("/.local/share/Brenvix");
        QDir().mkpath(folder);
        defaults = std::make_unique<UserDefaults>(home.path() + QStringLiteral("/.config/Brenvix/defaults.json"));

        fullFolder = home.path() + QStringLiteral("/full");
        QDir().mkpath(fullFolder);
        save(folder, everydayLoop);
        save(fullFolder, openFullLoop);
    }
    void save(const QString& where, Loop (*make)(int)) {
        test::ModelWorld world(where);
        AppModel model(env(world));
        std::vector<Loop> loops;
        for (int i = 0; i < kLoops; ++i)
            loops.push_back(make(i));
        model.core().setLoops(std::move(loops));
        model.scheduleSave();
        world.clock.advance(1);
    }
    AppModel::Env env(test::ModelWorld& world) {
        AppModel::Env e = world.env();
        e.secrets = &secrets;
        e.defaults = defaults.get();
        return e;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Construction reads the settings, the secrets and state.json and restores
// the loops with their repairs and bookkeeping. Argument 0: everyday cards;
// 1: every field of every card filled (the worst case).
void BM_ConstructAndRestore(benchmark::State& state) {
    Setup& s = setup();
    std::size_t restored = 0;
    const QString& folder = state.range(0) ? s.fullFolder : s.folder;
    for (auto _ : state) {
        test::ModelWorld world(folder);
        AppModel model(s.env(world));
        restored = model.core().loops().size();
        model.core().savingStopped = true;
    }
    if (restored != std::size_t(kLoops))
        state.SkipWithError(QStringLiteral("restored %1 of %2 loops").arg(restored).arg(kLoops).toStdString().c_str());
    state.counters["loops"] = double(restored);
}
BENCHMARK(BM_ConstructAndRestore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One day of one-second ticks on the fake clock, with nothing due: each
// iteration is one second of the running model, its tick and the waits of the
// other tasks included.
// The sync cycles themselves are left out; only the rhythm of the tasks runs.
void BM_OneSecondTick(benchmark::State& state) {
    Setup& s = setup();
    test::ModelWorld world(s.folder);
    AppModel model(s.env(world));
    model.core().savingStopped = true;
    // The user's own day, not the samples: every turn of the tick runs.
    model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    test::quietTaskBeats(model);
    shell::startTasks(model);
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state)
        world.clock.advance(1);
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["cpu_ms_per_tick"] = cpuSeconds * 1000.0 / double(state.iterations());
    state.counters["core_share_percent"] = cpuSeconds / double(state.iterations()) * 100.0;
    shell::stopTasks(model);
}
BENCHMARK(BM_OneSecondTick)->Iterations(86400)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
