// The simple look's settings window from asking for it to its first frame
// on each tab, with ten Google accounts and twenty added apps; and a
// keystroke in the simple search over 500 list items, until its rows are
// worked out.
// Run by hand: QT_QPA_PLATFORM=offscreen taskset -c 8 ./build/bench/bench_SimpleSettingsBench

#include "bench/ViewBench.h"
#include "capture/QuickAddView.h"
#include "capture/SimpleSearch.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/CustomConnector.h"
#include "model/records/GoogleAccount.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <memory>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Times the settings window and two typing paths by hand: each round reports its own span, so the
// setup of models and cards stays out of the figures. The tab benchmarks build this world, choose
// a tab in the list state and leave the opening and its timing to timeOpening. The search and
// quick add benchmarks use the plain window world instead, fill it with cards and call their view
// models directly, without opening a window themselves. Their typed text changes from round to
// round, so no round sets the query it already has.
struct SimpleSettingsBenchWorld : bench::WindowBenchWorld {
    SimpleSettingsBenchWorld() {
        model.core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.simpleWindow = true;
            p.classicLook = false;
        });
        std::vector<GoogleAccount> accounts;
        for (int i = 0; i < 10; ++i)
            accounts.push_back(test::googleAccount(QStringLiteral("person%1@firm.example").arg(i)));
        model.sources().setGoogleAccounts(accounts);
        model.sources().setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("x")},
                                    {QString(Keychain::githubToken), QStringLiteral("x")}});
        std::vector<CustomConnector> apps;
        for (int i = 0; i < 20; ++i) {
            CustomConnector app;
            app.id = QStringLiteral("app%1").arg(i);
            app.name = QStringLiteral("App %1").arg(i);
            app.server = Url(QStringLiteral("https://app%1.example.com/mcp").arg(i));
            apps.push_back(app);
        }
        model.core().mutatePrefs([&](Preferences& p) { p.customConnectors = apps; });
    }
};

void openTab(benchmark::State& state, const char* tab) {
    SimpleSettingsBenchWorld bench;
    // The tab is chosen before the window is asked for, so the opening starts on that tab and no
    // switch between tabs is timed.
    bench.model.list().setSettingsTab(QString::fromLatin1(tab));
    bench.timeOpening(state, QStringLiteral("settings"));
}

void BM_OpenSimpleSettingsGeneral(benchmark::State& state) { openTab(state, "general"); }
void BM_OpenSimpleSettingsAccounts(benchmark::State& state) { openTab(state, "accounts"); }
void BM_OpenSimpleSettingsAgents(benchmark::State& state) { openTab(state, "agents"); }
void BM_OpenSimpleSettingsAdvanced(benchmark::State& state) { openTab(state, "advanced"); }
// The fixed count keeps the library from repeating the opening until it has gathered enough
// measured time, which would also repeat the untimed work around each round.
BENCHMARK(BM_OpenSimpleSettingsGeneral)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenSimpleSettingsAccounts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenSimpleSettingsAgents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenSimpleSettingsAdvanced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One more letter typed, until the rows are worked out.
void BM_SimpleSearchKeystroke(benchmark::State& state) {
    bench::WindowBenchWorld bench;
    std::vector<Loop> loops;
    for (int i = 0; i < 500; ++i) {
        Loop loop = test::loop(QStringLiteral("gmail:%1").arg(i));
        // The remainder makes cards share people: 500 cards over 37 names give Person 0 to Person
        // 18 fourteen cards each and the others thirteen.
        loop.counterpart = QStringLiteral("Person %1").arg(i % 37);
        // Every title contains "deck", and so also "de" and "dec"; none of the typed texts rules
        // out a card by its title.
        loop.title = QStringLiteral("About the deck, round %1").arg(i);
        loops.push_back(std::move(loop));
    }
    bench.model.core().setLoops(std::move(loops));
    capture::SimpleSearchModel search(bench.model);
    const QStringList typed{QStringLiteral("de"), QStringLiteral("dec"), QStringLiteral("deck")};
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The index wraps at three: de, dec, deck, then de again. Thirty rounds type each text ten
        // times, and every third step shortens the query instead of adding a letter.
        search.setQuery(typed[n++ % typed.size()]);
        // Settling belongs to the timed span, so that work still pending after setQuery is counted
        // in the same round and not carried into the next.
        search.settle();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SimpleSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The simple quick add's marks worked out for a 100-character line, with
// its rows, as a keystroke does (a line that long is too wide to draw them,
// but they are read all the same).
void BM_SimpleQuickAddMarks(benchmark::State& state) {
    bench::WindowBenchWorld bench;
    std::vector<Loop> loops;
    for (int i = 0; i < 200; ++i) {
        Loop loop = test::loop(QStringLiteral("gmail:%1").arg(i));
        loop.counterpart = QStringLiteral("Person %1").arg(i % 37);
        loop.counterpartEmail = QStringLiteral("person%1@firm.example").arg(i % 37);
        loops.push_back(std::move(loop));
    }
    // The typed line names Dana, and the generated cards are all called Person and a number, so
    // this is the one card whose counterpart bears that name.
    Loop dana = test::loop(QStringLiteral("gmail:dana"));
    dana.counterpart = QStringLiteral("Dana Whitfield");
    loops.push_back(std::move(dana));
    bench.model.core().setLoops(std::move(loops));
    std::unique_ptr<capture::QuickAddViewModel> view(capture::QuickAddViewModel::simpleLook(bench.model, {}, {}));
    const QString line = QStringLiteral("remind me to send Dana the revised pricing deck and the pilot plan by Friday "
                                        "afternoon, after the call");
    int n = 0;
    for (auto _ : state) {
        // Even rounds type the whole line and odd ones drop its last letter, ending in "the cal".
        // The text is cut before the timer starts, so making the string is not counted.
        const QString typed = line.left(line.size() - (n++ % 2));
        QElapsedTimer timer;
        timer.start();
        view->setQuery(typed);
        // The library takes seconds: 2,500,000 ns become 0.0025 and are shown as 2.5 ms.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    // Gives the full line's 102 characters; the odd rounds type 101.
    state.counters["chars"] = double(line.size());
}
BENCHMARK(BM_SimpleQuickAddMarks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
