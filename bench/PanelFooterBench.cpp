// The panel's footer bar over 500 cards that need the user: the time to
// work the bar out again after a change (a new toast, the palette
// opening or closing), with the focus on a card. The same over the saved
// states of 5,000 cards with 1,000 people and 20,000 with 4,000.
// Run by hand: ./build/bench/bench_PanelFooterBench

#include "bench/QtBenchMain.h"
#include "panel/PanelFooter.h"
#include "panel/PanelViewState.h"
#include "bench/UserSizedState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

void BM_FooterAfterAChange(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    // The first days, so the bar words its key hints for the focused card.
    model.core().mutatePrefs([&](Preferences& p) {
        p.glassSea = false;
        p.demoMode = false;
        p.agentHooksSeen = true;
        p.firstDay = Calendar::current().dayNumber(model.core().exactNow);
    });
    std::vector<Loop> loops;
    QString focused = QStringLiteral("gmail:250");
    if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
        bench::loadUserSized(model, *size);
        loops = model.core().loops();
        // An open card from the middle of the list.
        for (std::size_t i = loops.size() / 2; i < loops.size(); ++i)
            if (loops[i].status == Loop::Status::open && !loops[i].snoozedUntil) {
                focused = loops[i].id;
                break;
            }
    } else {
        for (int i = 0; i < 500; ++i) {
            Loop l = test::rankedReply(QStringLiteral("gmail:%1").arg(i), 0.3 + (i % 97) / 200.0,
                                       model.core().exactNow - 60.0 * (i + 1));
            l.title = QStringLiteral("Budget for the spring launch, part %1").arg(i);
            l.counterpart = QStringLiteral("Person %1").arg(i % 300);
            loops.push_back(std::move(l));
        }
    }
    model.core().setLoops(std::move(loops));
    model.core().setFocusedLoopID(focused);
    PanelViewState place;
    PanelFooterModel footer(model, place);
    int turn = 0;
    for (auto _ : state) {
        if (++turn % 2 == 0)
            model.core().setToast(Toast::plain(QStringLiteral("Sent %1").arg(turn), model.core().exactNow));
        else
            model.list().setPaletteOpen(!model.list().paletteOpen());
        footer.refresh();
        benchmark::DoNotOptimize(footer.statusText());
    }
    if (footer.status() != QLatin1String("hints"))
        state.SkipWithError("the bar shows no hints");
}
BENCHMARK(BM_FooterAfterAChange)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
