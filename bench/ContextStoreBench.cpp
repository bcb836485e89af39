// Opening and saving the context index at the size a user's mail reaches:
// loading a saved image of 20,000 mail-like items (read, open, load into
// SQLite, check) and saving it (serialise, seal, write), both on the store's
// worker, with the longest stall of the main thread's event loop meanwhile.
// Searching 100,000 such items: rare words, names and person scopes (the
// median and the 99th percentile over many queries), common words and
// two-letter prefixes apart; and upserting 1,000 items.
// Indexing 100,000 such items in the indexer's slices of 500, beside a raw
// FTS5 table of the same texts with the same tokenizer and prefix indexes
// (goal: at most twice its time), and the same rare words and names searched
// in that raw table beside the store's searches.
#include "bench/MainThreadGaps.h"
#include "bench/Median.h"
#include "context/ContextIndexing.h"
#include "context/ContextItemTexts.h"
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
#include <algorithm>
#include <array>
#include <random>
#include <sqlite3.h>
#include <sys/resource.h>

namespace brx {
namespace {

constexpr int kItems = 20000;
constexpr int kSearchItems = 100000;

// The made-up vocabulary, most common first.
const std::vector<QString>& vocabulary() {
    static const std::vector<QString> words = [] {
        std::vector<QString> out;
        const char* syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "te", "vi", "zo", "bre", "dan", "fel", "gor", "hin"};
        for (int i = 0; i < 20000; ++i) {
            QString w;
            for (int n = i + 1, k = 0; n > 0 || k < 2; n /= 14, ++k)
                w += QLatin1String(syllables[n % 14]);
            out.push_back(w);
        }
        return out;
    }();
    return words;
}

// Person n: one of 60 first names and 300 last names, at one of 400
// companies.
QString firstName(int n) { return QStringLiteral("Quil") + QString(QChar(u'a' + n % 60 % 26)) + QString::number(n % 60); }
QString lastName(int n) { return QStringLiteral("Oxley") + QString::number(n / 60 % 300); }
QString address(int n) { return QStringLiteral("person%1@company%2.com").arg(n).arg(n % 400); }

// Mail-like items: titles, 40-word gists and keywords drawn from a Zipf
// distribution over a vocabulary of 20,000 made-up words, two people each
// out of 18,000.
std::vector<ContextItem> corpus(int count = kItems) {
    std::mt19937 random(42);
    const std::vector<QString>& words = vocabulary();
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
        p.name = firstName(n) + u' ' + lastName(n);
        p.email = address(n);
        p.verified = true;
        return p;
    };
    std::uniform_int_distribution<int> people(0, 17999);
    std::vector<ContextItem> rows;
    for (int i = 0; i < count; ++i) {
        ContextItem r;
        r.key = QStringLiteral("gmail:user%1@example.com:%2").arg(i % 3).arg(i);
        r.source = ContextItem::Source::gmail;
        r.ref = QStringLiteral("{\"account\":\"user%1@example.com\",\"message\":\"%2\"}").arg(i % 3).arg(i, 16, 16);
        r.at = Timestamp::fromUnixSeconds(1.7e9 + i * 600.0);
        r.title = text(8);
        r.gist = text(40);
        for (const QString& word : text(5).split(QLatin1Char(' ')))
            r.keywords.push_back(word);
        r.participants = {person(people(random)), person(people(random))};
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

using bench::awaitWatchingMain;

// The median and the 99th percentile of each round's longest gap: the
// longest alone says more about the machine's load than about the store.
void reportGaps(benchmark::State& state, std::vector<double> gaps) {
    if (gaps.empty()) return;
    std::sort(gaps.begin(), gaps.end());
    state.counters["main_gap_median_ms"] = gaps[gaps.size() / 2];
    state.counters["main_gap_p99_ms"] = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
}

void BM_OpenContextIndex(benchmark::State& state) {
    Setup& s = setup();
    double longestGap = 0;
    std::vector<double> gaps;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ContextStore>(s.path, ContextStore::kSaveDelay, Clock::system());
        state.ResumeTiming();
        double gap = 0;
        const qint64 items = awaitWatchingMain(
            store->read<qint64>(-1, [](ContextDatabase& db) { return db.scalar("SELECT count(*) FROM item").value_or(-1); }),
            gap);
        gaps.push_back(gap);
        longestGap = std::max(longestGap, gap);
        if (items != kItems) state.SkipWithError("the index did not load whole");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["image_bytes"] = double(s.imageBytes);
    state.counters["main_longest_gap_ms"] = longestGap;
    reportGaps(state, gaps);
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

// The store of 100,000 items the searches run on, filled once.
ContextStore& searchStore() {
    static ContextStore* store = [] {
        auto* s = new ContextStore(std::nullopt, ContextStore::kSaveDelay, Clock::system());
        std::vector<ContextItem> rows = corpus(kSearchItems);
        for (size_t start = 0; start < rows.size(); start += 2000) {
            std::vector<ContextItem> batch(rows.begin() + qsizetype(start), rows.begin() + qsizetype(start + 2000));
            test::finish(s->write(std::move(batch)));
        }
        return s;
    }();
    return *store;
}

// Runs each search once per round, timing each from the ask to the answer
// on the main thread; reports the median and the 99th percentile.
void timeSearches(benchmark::State& state, const std::vector<context::ContextSearch>& searches) {
    ContextStore& store = searchStore();
    std::vector<double> ms;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const context::ContextSearch& search : searches) {
            QElapsedTimer timer;
            timer.start();
            hits += test::finish(store.search(search)).size();
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["hits_per_search"] = double(hits) / double(ms.size());
}

context::ContextSearch searchFor(QString text, std::optional<ContextScope> scope = std::nullopt) {
    context::ContextSearch s;
    s.text = std::move(text);
    s.scope = std::move(scope);
    s.limit = 20;
    return s;
}

void BM_SearchRareWordsNamesAndPeople(benchmark::State& state) {
    const std::vector<QString>& words = vocabulary();
    std::vector<context::ContextSearch> searches;
    for (int i = 0; i < 100; ++i) {
        // Words of rank 2,000 and beyond: each in a few dozen items or fewer.
        searches.push_back(searchFor(words[size_t(2000 + i * 170)]));
        const int n = (i * 7919) % 18000;
        searches.push_back(searchFor(firstName(n) + u' ' + lastName(n)));
        searches.push_back(searchFor(words[size_t(900 + i * 13)], ContextScope{ContextScope::Target::forEmail(address(n)),
                                                                                ContextScope::Mode::restrict}));
        searches.push_back(searchFor({}, ContextScope{ContextScope::Target::forEmail(address(n)), ContextScope::Mode::restrict}));
    }
    timeSearches(state, searches);
}
BENCHMARK(BM_SearchRareWordsNamesAndPeople)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchCommonWordsAndShortPrefixes(benchmark::State& state) {
    const std::vector<QString>& words = vocabulary();
    std::vector<context::ContextSearch> searches;
    for (int i = 0; i < 10; ++i) {
        searches.push_back(searchFor(words[size_t(i)]));
        searches.push_back(searchFor(words[size_t(i * 3)].left(2)));
    }
    timeSearches(state, searches);
}
BENCHMARK(BM_SearchCommonWordsAndShortPrefixes)->Unit(benchmark::kMillisecond)->Iterations(2);

// 1,000 new items with their people, in one write.
void BM_UpsertThousandItems(benchmark::State& state) {
    ContextStore& store = searchStore();
    std::vector<ContextItem> rows = corpus(1000);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (ContextItem& item : rows)
            item.key = QStringLiteral("gmail:new%1:%2").arg(round).arg(item.key);
        state.ResumeTiming();
        if (test::finish(store.write(rows)) != 1000) state.SkipWithError("not every item was written");
    }
}
BENCHMARK(BM_UpsertThousandItems)->Unit(benchmark::kMillisecond)->Iterations(5);

// A raw FTS5 table of the items' stored texts in memory, as the index's
// own is made (tokenizer, prefix indexes), written in slices as the indexer
// writes.
struct RawFts {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    RawFts() {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE VIRTUAL TABLE raw USING fts5(title, gist, keywords, people, prefix='2 3',"
                     " tokenize='unicode61 remove_diacritics 2')",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db, "INSERT INTO raw(title, gist, keywords, people) VALUES (?1, ?2, ?3, ?4)", -1,
                           SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    }
    ~RawFts() {
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    // Rows of title, gist, keywords and people, as the index stores them.
    void write(const std::vector<std::array<QString, 4>>& rows) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::array<QString, 4>& row : rows) {
            for (int i = 0; i < 4; ++i) {
                const QByteArray text = row[std::size_t(i)].toUtf8();
                sqlite3_bind_text(insert, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    qint64 count() {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM raw", -1, &s, nullptr);
        const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }
};

std::vector<std::array<QString, 4>> rawRows(const std::vector<ContextItem>& items) {
    std::vector<std::array<QString, 4>> rows;
    for (const ContextItem& item : items) {
        const context::StoredTexts texts = context::storedTexts(item);
        std::vector<QString> names;
        for (const ContextParticipant& p : item.participants)
            if (p.name) names.push_back(*p.name);
        rows.push_back({texts.title, texts.gist, texts.keywords, context::mergedPeople(u"", names)});
    }
    return rows;
}

RawFts* rawSearchTable = nullptr;

// The processor time of the whole process so far (every thread, user and
// system), in seconds.
double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Each round indexes the 100,000 items afresh on both sides, one after the
// other in alternating order; the medians of the rates, by processor time
// (the machine may be shared) and by the clock.
void BM_IndexHundredThousandBesideRawFts(benchmark::State& state) {
    const std::vector<ContextItem> items = corpus(kSearchItems);
    const std::vector<std::array<QString, 4>> rows = rawRows(items);
    const std::size_t slice = context::kSliceSize;
    std::vector<double> ours, raw, oursCpu, rawCpu;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (state.iterations() % 2 == 0)) {
                ContextStore store(std::nullopt, ContextStore::kSaveDelay, Clock::system());
                test::finish(store.hasContent()); // the worker runs
                QElapsedTimer timer;
                timer.start();
                const double cpu = processSeconds();
                for (std::size_t from = 0; from < items.size(); from += slice) {
                    std::vector<ContextItem> part(items.begin() + qsizetype(from),
                                                  items.begin() + qsizetype(std::min(items.size(), from + slice)));
                    if (test::finish(store.writeSlice(std::move(part))) != 0)
                        return state.SkipWithError("a slice was not written");
                }
                ours.push_back(double(items.size()) / (double(timer.nsecsElapsed()) / 1e9));
                oursCpu.push_back(double(items.size()) / (processSeconds() - cpu));
            } else {
                auto table = std::make_unique<RawFts>();
                QElapsedTimer timer;
                timer.start();
                const double cpu = processSeconds();
                for (std::size_t from = 0; from < rows.size(); from += slice)
                    table->write(std::vector<std::array<QString, 4>>(
                        rows.begin() + qsizetype(from), rows.begin() + qsizetype(std::min(rows.size(), from + slice))));
                raw.push_back(double(rows.size()) / (double(timer.nsecsElapsed()) / 1e9));
                rawCpu.push_back(double(rows.size()) / (processSeconds() - cpu));
                if (table->count() != qint64(rows.size())) return state.SkipWithError("the raw table is short");
                delete rawSearchTable;
                rawSearchTable = table.release();
            }
        }
    }
    state.counters["ours_items_per_s"] = bench::median(ours);
    state.counters["raw_fts_items_per_s"] = bench::median(raw);
    state.counters["raw_over_ours"] = bench::median(raw) / bench::median(ours);
    state.counters["ours_cpu_items_per_s"] = bench::median(oursCpu);
    state.counters["raw_fts_cpu_items_per_s"] = bench::median(rawCpu);
    state.counters["raw_over_ours_cpu"] = bench::median(rawCpu) / bench::median(oursCpu);
}
BENCHMARK(BM_IndexHundredThousandBesideRawFts)->Unit(benchmark::kSecond)->Iterations(3);

// The rare words and names of the store's search above, in the raw table
// (each word a prefix, as the store's searches take it).
void BM_SearchRawFtsRareWordsAndNames(benchmark::State& state) {
    if (!rawSearchTable) {
        rawSearchTable = new RawFts;
        const std::vector<std::array<QString, 4>> rows = rawRows(corpus(kSearchItems));
        for (std::size_t from = 0; from < rows.size(); from += context::kSliceSize)
            rawSearchTable->write(std::vector<std::array<QString, 4>>(
                rows.begin() + qsizetype(from),
                rows.begin() + qsizetype(std::min(rows.size(), from + context::kSliceSize))));
    }
    const std::vector<QString>& words = vocabulary();
    std::vector<QByteArray> queries;
    for (int i = 0; i < 100; ++i) {
        queries.push_back('"' + words[size_t(2000 + i * 170)].toUtf8() + "\"*");
        const int n = (i * 7919) % 18000;
        queries.push_back('"' + firstName(n).toLower().toUtf8() + "\"* \"" + lastName(n).toLower().toUtf8() + "\"*");
    }
    sqlite3_stmt* search = nullptr;
    sqlite3_prepare_v2(rawSearchTable->db, "SELECT rowid, title FROM raw WHERE raw MATCH ?1 ORDER BY rank LIMIT 20", -1,
                       &search, nullptr);
    std::vector<double> ms;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const QByteArray& query : queries) {
            QElapsedTimer timer;
            timer.start();
            sqlite3_bind_text(search, 1, query.constData(), int(query.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(search) == SQLITE_ROW)
                ++hits;
            sqlite3_reset(search);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    sqlite3_finalize(search);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["hits_per_search"] = double(hits) / double(ms.size());
}
BENCHMARK(BM_SearchRawFtsRareWordsAndNames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the figure above: the longest gap while the main thread only
// waits for 20 ms with no work anywhere, on a machine as loaded as it is.
void BM_MainThreadIdleGap(benchmark::State& state) {
    double longestGap = 0;
    std::vector<double> gaps;
    for (auto _ : state) {
        double gap = 0;
        awaitWatchingMain(sleepFor(Clock::system(), 0.02), gap);
        gaps.push_back(gap);
        longestGap = std::max(longestGap, gap);
    }
    state.counters["main_longest_gap_ms"] = longestGap;
    reportGaps(state, gaps);
}
BENCHMARK(BM_MainThreadIdleGap)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
