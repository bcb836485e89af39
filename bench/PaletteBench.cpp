// The palette's rows per keystroke with 1,000 cards, 500 recorded meetings
// of half an hour and 20,000 history entries (a year's: a third of them
// replies with their words), which should stay under 30 ms: the query
// grows and shrinks by one letter at a time, and each keystroke builds the
// rows once on the main thread (the recorded meetings are searched on the
// meeting store's worker). The same over the saved states of 5,000 cards
// with 1,000 people (median under 10 ms) and 20,000 with 4,000 (under
// 50 ms), and the first keystroke after the palette opens (under 30 ms at
// 5,000 cards).
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "capture/PaletteQuery.h"
#include "meetings/MeetingStore.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace brx {
namespace {

constexpr int kCards = 1000;
constexpr int kRecordings = 500;
constexpr int kEntries = 20000;
constexpr int kPeople = 200;
const Timestamp kNow{800000000};

std::vector<Loop> cards() {
    static constexpr Loop::Kind kinds[] = {Loop::Kind::reply, Loop::Kind::review, Loop::Kind::promise,
                                           Loop::Kind::followUp, Loop::Kind::question};
    std::vector<Loop> out;
    out.reserve(kCards);
    for (int i = 0; i < kCards; ++i) {
        Loop l = test::loop(QStringLiteral("c%1").arg(i), kinds[i % std::size(kinds)],
                            i % 3 ? Loop::Source::gmail : Loop::Source::slack);
        const int who = i % kPeople;
        l.counterpart = QStringLiteral("Person%1 Lee").arg(who);
        l.counterpartEmail = QStringLiteral("person%1@company%2.test").arg(who).arg(who % 40);
        l.title = QStringLiteral("About the quarterly numbers %1").arg(i);
        l.gist = QStringLiteral("They ask whether the annual plan holds for item %1").arg(i);
        l.draft = QStringLiteral("Thanks, the annual plan holds. I will send the deck by Friday.");
        l.rank = double(i % 17) / 17;
        l.receivedAt = kNow - 3600.0 * (i % 400);
        if (i % 11 == 0) l.snoozedUntil = kNow + 86400;
        out.push_back(std::move(l));
    }
    return out;
}

// What a year of use leaves, from a pool of everyday lines: one entry in
// forty and one meeting in twenty-five speak of the annual plan, the rest of
// other things, so that a line typed to the end matches few and the search
// reads them all.
const QString kSubjects[] = {
    QStringLiteral("Quarterly numbers for the board"), QStringLiteral("Offsite venue and dates"),
    QStringLiteral("Hiring loop for the platform team"), QStringLiteral("Customer escalation from Northwind"),
    QStringLiteral("Budget review, second pass"), QStringLiteral("Launch checklist and owners"),
    QStringLiteral("Contract renewal terms"), QStringLiteral("Design review notes"),
};
const QString kReplies[] = {
    QStringLiteral("Thanks for sending this over. I read through the draft and left a few comments on the "
                   "second section; the numbers in the summary table do not match the appendix yet, so could "
                   "you check them before Thursday? Happy to walk through it on a call if that is easier."),
    QStringLiteral("Sounds good to me. Let's keep the current owners and move the review to next week, once "
                   "legal has had a look at the terms. I will send the updated deck to everyone by Friday."),
    QStringLiteral("I can't make the Tuesday slot, but Wednesday morning works. Could we also invite the "
                   "finance lead? They had questions about the forecast and the hiring plan for the autumn."),
};
const QString kTurns[] = {
    QStringLiteral("Let's start with the open items from last week and then go through the launch dates"),
    QStringLiteral("The vendor came back with a revised quote, it's about ten percent lower than before"),
    QStringLiteral("I think we should hold the release until the migration is done and tested properly"),
    QStringLiteral("Can you share the dashboard after the call so the team can look at the numbers"),
    QStringLiteral("We still need someone to own the customer follow ups, maybe we rotate it weekly"),
    QStringLiteral("Okay, I'll write that up and send a summary to the group this afternoon"),
};

std::vector<Activity> history() {
    std::vector<Activity> out;
    out.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        a.at = kNow - 1500.0 * i;
        a.kind = Activity::Kind(i % 5);
        a.source = i % 3 ? Loop::Source::gmail : Loop::Source::slack;
        a.counterpart = QStringLiteral("Person%1 Lee").arg(i % kPeople);
        a.title = i % 40 == 0 ? QStringLiteral("Re: the annual plan, part %1").arg(i)
                              : kSubjects[i % std::size(kSubjects)] + QStringLiteral(" (%1)").arg(i);
        // What was sent: the reply's words, and where it went.
        if (a.kind == Activity::Kind::replied || a.kind == Activity::Kind::nudged) {
            a.text = kReplies[i % std::size(kReplies)];
            a.place = i % 3 ? QStringLiteral("Inbox") : QStringLiteral("#team-%1").arg(i % 12);
        }
        out.push_back(std::move(a));
    }
    return out;
}

// A year of recorded meetings: half an hour each, about 300 turns.
class Recordings : public meetings::MeetingRecordSource {
  public:
    std::vector<MeetingRecord> readAll() override {
        std::vector<MeetingRecord> out;
        for (int i = 0; i < kRecordings; ++i) {
            MeetingRecord r;
            r.id = QStringLiteral("rec%1").arg(i);
            r.title = QStringLiteral("Weekly sync %1").arg(i);
            r.start = kNow - 86400.0 * i;
            r.end = r.start + 1800;
            r.attendees = {MeetingPerson{QStringLiteral("Person%1 Lee").arg(i % kPeople),
                                         QStringLiteral("person%1@company.test").arg(i % kPeople), {}, {}}};
            for (int t = 0; t < 300; ++t)
                r.turns.push_back(MeetingTurn{MeetingSpeaker(t % 2), 6.0 * t, 6.0 * t + 5,
                                              i % 25 == 0 && t == 150
                                                  ? QStringLiteral("We talked about the annual plan and the deck")
                                                  : kTurns[(i + t) % std::size(kTurns)]});
            out.push_back(std::move(r));
        }
        return out;
    }
};

// The model of a run: the benchmark's own cards, or a saved state of a
// user's size; the history beside either.
struct Stocked {
    explicit Stocked(benchmark::State& state) {
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
            loaded.emplace(*size);
            model = loaded->model.get();
        } else {
            own = std::make_unique<AppModel>(test::modelEnv());
            model = own.get();
            test::setNow(*model, kNow);
            model->core().savingStopped = true;
            model->core().setLoops(cards());
        }
        model->list().setActivity(history());
    }
    std::optional<bench::LoadedUserState> loaded;
    std::unique_ptr<AppModel> own;
    AppModel* model = nullptr;
};

// Typed up to the whole line, then taken back to its first letter.
const QString kTyped = QStringLiteral("annual plan");

void BM_PaletteKeystroke(benchmark::State& state) {
    Stocked stocked(state);
    AppModel& model = *stocked.model;
    meetings::MeetingStore store(std::make_unique<Recordings>());
    capture::PaletteQuery rows(model, &store);
    QStringList keystrokes;
    for (qsizetype n = 1; n <= kTyped.size(); ++n)
        keystrokes << kTyped.left(n);
    for (qsizetype n = kTyped.size() - 1; n > 1; --n)
        keystrokes << kTyped.left(n);
    qsizetype next = 0;
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows.setQuery(keystrokes[next]);
        next = (next + 1) % keystrokes.size();
        rows.settle();
        benchmark::DoNotOptimize(rows.rowCount());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        // The store's answer for these words comes back between keystrokes.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::ranges::nth_element(times, times.begin() + std::ptrdiff_t(times.size() / 2));
    state.counters["median_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_PaletteKeystroke)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

// The palette opens: its rows made for nothing typed, and the event loop
// turned once (where it gathers what a typed line reads). `typing`: then
// the first letter is typed, and only that keystroke is timed.
void openThePalette(benchmark::State& state, bool typing) {
    Stocked stocked(state);
    AppModel& model = *stocked.model;
    meetings::MeetingStore store(std::make_unique<Recordings>());
    std::optional<capture::PaletteQuery> rows;
    const auto open = [&] {
        rows.emplace(model, &store);
        QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        state.PauseTiming();
        rows.reset();
        if (typing) open();
        state.ResumeTiming();
        if (typing) {
            rows->setQuery(kTyped.left(1));
            rows->settle();
        } else {
            open();
        }
        benchmark::DoNotOptimize(rows->rowCount());
    }
}

void BM_PaletteFirstKeystroke(benchmark::State& state) { openThePalette(state, true); }
BENCHMARK(BM_PaletteFirstKeystroke)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

void BM_PaletteOpens(benchmark::State& state) { openThePalette(state, false); }
BENCHMARK(BM_PaletteOpens)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
