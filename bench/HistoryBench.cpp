// Recording one action in a long history (the entry put in, the log trimmed
// and handed to the history store, whose worker writes activity.json sealed),
// with 5,000 and 20,000 entries each holding a copy of its item: the time the
// main thread is held per action; and gathering the known people from 2,000
// cards, 5,000 recorded endings and a week of meetings.
#include "data/ActivityLog.h"
#include "foundation/LocalCipher.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/PersonStanding.h"
#include "model/records/Meeting.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

void BM_RecordActivity(benchmark::State& state) {
    test::FakeSecretStore secrets;
    secrets.install();
    LocalCipher::resetKeyCacheForTesting();
    QTemporaryDir dir;
    test::ModelWorld world(dir.path());
    AppModel model(world.env());
    model.core().exactNow = world.clock.now();
    std::vector<Activity> log;
    for (int i = 0; i < state.range(0); ++i) {
        Activity a;
        a.id = QString::number(i);
        a.at = model.core().exactNow - 1000 + i * 0.01;
        a.kind = Activity::Kind::markedDone;
        a.counterpart = QStringLiteral("Ann");
        a.title = QStringLiteral("Lunch?");
        Loop card = test::fullLoop(i);
        card.message = QString(3500, u'm');
        a.card = Activity::keptCard(card);
        log.push_back(std::move(a));
    }
    model.list().setActivity(std::move(log));
    Loop card = test::fullLoop(1);
    card.isDemo = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(data::recordActivity(model, Activity::Kind::markedDone, card));
    state.counters["entries"] = double(model.list().activity().size());
}
BENCHMARK(BM_RecordActivity)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_KnownPeople(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    std::vector<Loop> loops;
    for (int i = 0; i < 2000; ++i) {
        Loop l = test::loop(QString::number(i));
        l.counterpart = QStringLiteral("Person %1").arg(i % 700);
        l.counterpartEmail = QStringLiteral("p%1@x%2.example").arg(i % 700).arg(i % 3);
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
    std::vector<Interaction> endings;
    for (int i = 0; i < 5000; ++i) {
        Interaction e;
        e.loopID = QString::number(i);
        e.person = QStringLiteral("q%1@y.example").arg(i % 1500);
        e.name = QStringLiteral("Other %1").arg(i % 1500);
        endings.push_back(std::move(e));
    }
    model.list().setInteractions(std::move(endings));
    std::vector<Meeting> meetings(40);
    for (std::size_t m = 0; m < meetings.size(); ++m)
        for (int a = 0; a < 8; ++a) {
            Meeting::Attendee attendee;
            attendee.name = QStringLiteral("Guest %1").arg(int(m) * 3 + a);
            attendee.email = QStringLiteral("g%1@z.example").arg(int(m) * 3 + a);
            meetings[m].attendees.push_back(attendee);
        }
    model.core().setMeetings(std::move(meetings));
    for (auto _ : state)
        benchmark::DoNotOptimize(list::knownPeople(model));
}
BENCHMARK(BM_KnownPeople)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
