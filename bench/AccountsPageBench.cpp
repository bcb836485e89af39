// The accounts page with 10 Google accounts, 20 added apps and every source
// failing: opening the settings window on the Accounts tab to its first
// frame, and the page's rows made again after one source's health changed.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_AccountsPageBench

#include "bench/ViewBench.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/CustomConnector.h"
#include "tests/support/ModelEnv.h"
#include "windows/AccountSettingsPage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Fills a model with accounts, tokens and apps, then records a failure against them, so both
// benchmarks start from the same crowded page. Each benchmark builds its own world before its
// timing starts, which keeps the set-up out of the figures. The first leaves the timing to
// timeOpening; the second runs its own clock from a recorded failure to the page's changed signal.
struct AccountsBenchWorld : bench::WindowBenchWorld {
    AccountsBenchWorld() {
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        std::vector<GoogleAccount> accounts;
        for (int i = 0; i < 10; ++i)
            accounts.push_back(test::googleAccount(QStringLiteral("person%1@firm.example").arg(i)));
        model.sources().setGoogleAccounts(accounts);
        model.sources().setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("x")},
                                    {QString(Keychain::linearApiKey), QStringLiteral("x")},
                                    {QString(Keychain::githubToken), QStringLiteral("x")}});
        std::vector<CustomConnector> apps;
        for (int i = 0; i < 20; ++i) {
            CustomConnector app;
            app.id = QStringLiteral("app%1").arg(i);
            app.name = QStringLiteral("App %1").arg(i);
            app.server = Url(QStringLiteral("https://app%1.example.com/mcp").arg(i));
            apps.push_back(app);
        }
        // The list is copied into the preferences, not moved, because the loop over apps below
        // still needs it.
        model.core().mutatePrefs([&](Preferences& p) { p.customConnectors = apps; });
        const QString why = QStringLiteral("The server answered 500 while it was read. Try again in Settings → Accounts.");
        // Failures are keyed by source: 10 by account address, 20 by app id, four by kind and one
        // more connector, 35 in all. The address is dereferenced unchecked, so every account here
        // must have one.
        for (const GoogleAccount& a : accounts)
            model.recordFailure(ErrorSource::google(*a.email), why);
        for (const CustomConnector& app : apps)
            model.recordFailure(ErrorSource::connector(app.id), why);
        for (const ErrorSource::Kind kind : {ErrorSource::Kind::googleSignIn, ErrorSource::Kind::slack,
                                             ErrorSource::Kind::linear, ErrorSource::Kind::github})
            model.recordFailure(ErrorSource{kind, {}}, why);
        // This id is none of app0 to app19, so it adds a failing connector beside the added apps.
        model.recordFailure(ErrorSource::connector(QStringLiteral("drive")), why);
    }
};

// The tab is chosen before the window opens, so the first frame timed is already the Accounts tab.
void BM_OpenAccountsTabEverySourceFailing(benchmark::State& state) {
    AccountsBenchWorld bench;
    bench.model.list().setSettingsTab(QStringLiteral("accounts"));
    bench.timeOpening(state, QStringLiteral("settings"));
}

// One source's health changes; the page's queued refresh makes every row
// again (the time to its change signal).
void BM_RowStatesAfterOneHealthChange(benchmark::State& state) {
    // Declared before the page, which uses its model, and so destroyed after it.
    AccountsBenchWorld bench;
    windows::AccountSettingsPage page(bench.model);
    bool changed = false;
    QObject::connect(&page, &windows::AccountSettingsPage::changed, [&] { changed = true; });
    int round = 0;
    for (auto _ : state) {
        // Cleared before the failure is recorded; a flag left from the last round would end the
        // wait at once.
        changed = false;
        QElapsedTimer timer;
        timer.start();
        // The round number makes each message differ from the one before, so every round brings a
        // new text.
        bench.model.recordFailure(ErrorSource{ErrorSource::Kind::slack, {}},
                                  QStringLiteral("Slack refused the token (%1).").arg(++round));
        // The refresh is queued, so events must be processed here for it to run. The wait has no
        // time limit: without the signal it never ends.
        while (!changed)
            QCoreApplication::processEvents();
        // The library takes seconds: 250,000 ns become 0.00025, reported as 250 microseconds.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// With manual time the reported figure is the one handed to the state, and the fixed counts keep
// the library from choosing its own.
BENCHMARK(BM_OpenAccountsTabEverySourceFailing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RowStatesAfterOneHealthChange)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
