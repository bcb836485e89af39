// Opening and saving the context index at the size a user's mail reaches:
// loading a saved image of 20,000 mail-like items (read, open, load into
// SQLite, check) and saving it (serialise, seal, write), both on the store's
// worker, with the longest stall of the main thread's event loop meanwhile.
#include "bench/QtBenchMain.h"
#include "context/ContextStore.h"
#include "foundation/Clock.h"
#include "foundation/LocalCipher.h"
#include "platform/SecretStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace brx {
namespace {

constexpr int kItems = 20000;

// Mail-like items: titles, 40-word gists and keywords drawn from a Zipf
// distribution over a vocabulary of 20,000 made-up words, people by name.
std::vector<ContextItem> corpus() {
    std::mt19937 random(42);
    std::vector<QString> words;
    const char* syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "te", "vi", "zo", "bre", "dan", "fel", "gor", "hin"};
    for (int i = 0; i < 20000; ++i) {
        QString w;
        for (int n = i + 1, k = 0; n > 0 || k < 2; n /= 14, ++k)
            w += QLatin1String(syllables[n % 14]);
        words.push_back(w);
    }
    std::vector<double> weights;
    for (int k = 1; k <= int(words.size()); ++k)
        weights.push_back(1.0 / k);
    std::discrete_distribution<int> zipf(weights.begin(), weights.end());
    auto text = [&](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(words[size_t(zipf(random))]);
        return out.join(QLatin1Char(' '));
    };
    auto person = [](int n) {
        ContextParticipant p;
        p.name = QStringLiteral("Person %1").arg(n);
        p.email = QStringLiteral("person%1@company%2.com").arg(n).arg(n % 40);
        p.verified = true;
        return p;
    };
    std::vector<ContextItem> rows;
    for (int i = 0; i < kItems; ++i) {
        ContextItem r;
        r.key = QStringLiteral("gmail:user%1@example.com:%2").arg(i % 3).arg(i);
        r.source = ContextItem::Source::gmail;
        r.ref = QStringLiteral("{\"account\":\"user%1@example.com\",\"message\":\"%2\"}").arg(i % 3).arg(i, 16, 16);
        r.at = Timestamp::fromUnixSeconds(1.7e9 + i * 600.0);
        r.title = text(8);
        r.gist = text(40);
        for (const QString& word : text(5).split(QLatin1Char(' ')))
            r.keywords.push_back(word);
        r.participants = {person(i % 700), person((i * 7) % 900)};
        rows.push_back(std::move(r));
    }
    return rows;
}

struct Setup {
    QTemporaryDir dir;
    test::FakeSecretStore secrets;
    QString path;
    qint64 imageBytes = 0;
    Setup() {
        setSecretStoreForTesting(&secrets);
        LocalCipher::resetKeyCacheForTesting();
        path = dir.path() + QStringLiteral("/context-index");
        ContextStore store(path, ContextStore::kSaveDelay, Clock::system());
        std::vector<ContextItem> rows = corpus();
        for (size_t start = 0; start < rows.size(); start += 1000) {
            std::vector<ContextItem> batch(rows.begin() + qsizetype(start), rows.begin() + qsizetype(start + 1000));
            test::finish(store.write(std::move(batch)));
        }
        test::finish(store.saveNow());
        imageBytes = QFileInfo(path).size();
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Waits for the task while a timer on the main thread notes the longest
// gap between its ticks: how long the main thread could not run.
template <class T> T awaitWatchingMain(QCoro::Task<T>&& task, double& longestGapMs) {
    QElapsedTimer since;
    since.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, double(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    tick.start();
    T value = test::finish(std::move(task));
    longestGapMs = std::max(longestGapMs, double(since.nsecsElapsed()) / 1e6);
    return value;
}

void BM_OpenContextIndex(benchmark::State& state) {
    Setup& s = setup();
    double longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ContextStore>(s.path, ContextStore::kSaveDelay, Clock::system());
        state.ResumeTiming();
        const qint64 items = awaitWatchingMain(
            store->read<qint64>(-1, [](ContextDatabase& db) { return db.scalar("SELECT count(*) FROM item").value_or(-1); }),
            longestGap);
        if (items != kItems) state.SkipWithError("the index did not load whole");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["image_bytes"] = double(s.imageBytes);
    state.counters["main_longest_gap_ms"] = longestGap;
}
BENCHMARK(BM_OpenContextIndex)->Unit(benchmark::kMillisecond);

void BM_SaveContextIndex(benchmark::State& state) {
    Setup& s = setup();
    ContextStore store(s.path, ContextStore::kSaveDelay, Clock::system());
    ContextItem changed = corpus().front();
    double longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changed.at = changed.at + 1;
        test::finish(store.write({changed}));
        state.ResumeTiming();
        awaitWatchingMain(
            [](ContextStore& st) -> QCoro::Task<bool> {
                QCoro::Task<> saving = st.saveNow();
                co_await std::move(saving);
                co_return true;
            }(store),
            longestGap);
    }
    state.counters["image_bytes"] = double(QFileInfo(s.path).size());
    state.counters["main_longest_gap_ms"] = longestGap;
}
BENCHMARK(BM_SaveContextIndex)->Unit(benchmark::kMillisecond);

// The floor of the figure above: the longest gap while the main thread only
// waits for 20 ms with no work anywhere, on a machine as loaded as it is.
void BM_MainThreadIdleGap(benchmark::State& state) {
    double longestGap = 0;
    for (auto _ : state)
        awaitWatchingMain(sleepFor(Clock::system(), 0.02), longestGap);
    state.counters["main_longest_gap_ms"] = longestGap;
}
BENCHMARK(BM_MainThreadIdleGap)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
