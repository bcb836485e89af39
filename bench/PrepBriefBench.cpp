// What the user and an agent wait on in meeting prep, with a year of mail
// (5,000 cards) and 5,000 recorded interactions: the brief of a meeting with
// 20 attendees gathered and written as Markdown, a look-up of a card value
// that names no prep (the tags of the meetings and people kept), and the
// prep controls of the next meeting as a clock tick reads them.
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"
#include "people/Prep.h"
#include "people/PrepControls.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

void addInteractions(AppModel& model, int count) {
    std::vector<Interaction> all;
    for (int i = 0; i < count; ++i) {
        Interaction one;
        one.loopID = QStringLiteral("gmail:i%1").arg(i);
        one.person = bench::userSizedAddress(i % 1000);
        one.name = bench::userSizedName(i % 1000);
        one.source = LoopSource::gmail;
        one.kind = LoopKind::reply;
        one.outcome = Interaction::Outcome::answered;
        one.closedAt = bench::kUserSizedNow - 3600.0 * (i % 500);
        one.receivedAt = one.closedAt - 600;
        all.push_back(std::move(one));
    }
    model.list().setInteractions(std::move(all));
}

struct PrepWorld {
    PrepWorld() {
        model.core().savingStopped = true;
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@brenvix-user.example"))});
        bench::fillUserSized(model, bench::kYearOfMail);
        addInteractions(model, 5000);
        meeting.id = QStringLiteral("ev-big");
        meeting.title = QStringLiteral("Quarterly business review");
        meeting.start = model.core().exactNow + 1200;
        meeting.end = meeting.start + 3600;
        for (int p = 0; p < 20; ++p)
            meeting.attendees.push_back(
                Meeting::Attendee{bench::userSizedName(p * 7), bench::userSizedAddress(p * 7), std::nullopt, false});
        model.core().setMeetings({meeting});
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    Meeting meeting;
};

void BM_MeetingBriefOf20AttendeesAsMarkdown(benchmark::State& state) {
    PrepWorld w;
    const PrepTarget target = PrepTarget::forMeeting(w.meeting);
    for (auto _ : state) {
        const prep::BriefText text = prep::markdown(prep::prepBrief(w.model, target), w.model.core().exactNow);
        benchmark::DoNotOptimize(text.information.size());
    }
}
BENCHMARK(BM_MeetingBriefOf20AttendeesAsMarkdown)->Unit(benchmark::kMillisecond);

void BM_UnknownCardValueWithKeptTags(benchmark::State& state) {
    PrepWorld w;
    (void)prep::prepTarget(w.model, QStringLiteral("brenvix-00000000")); // the tags kept once
    int n = 0;
    for (auto _ : state) {
        const QString tag = QStringLiteral("brenvix-%1").arg(n++ % 100000, 8, 10, QLatin1Char('f'));
        benchmark::DoNotOptimize(prep::prepTarget(w.model, tag).has_value());
        benchmark::DoNotOptimize(prep::briefForAgent(w.model, tag, std::nullopt, std::nullopt).size());
    }
}
BENCHMARK(BM_UnknownCardValueWithKeptTags)->Unit(benchmark::kMicrosecond);

void BM_PrepControlsOfTheNextMeeting(benchmark::State& state) {
    PrepWorld w;
    const PrepTarget target = PrepTarget::forMeeting(w.meeting);
    for (auto _ : state) {
        const prep::PrepControlsLook look = prep::prepControlsLook(w.model, target);
        benchmark::DoNotOptimize(look.extras.size());
    }
}
BENCHMARK(BM_PrepControlsOfTheNextMeeting)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
