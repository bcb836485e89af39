// A list model following a fresh list of rows by id, as the palette's rows
// do on a keystroke, over 1,000 and 10,000 rows (a one-letter query over
// the open cards of a user who lets mail pile up): the rows coming at once
// after the few shown before anything is typed, every other row going (a
// letter more), and coming back (a letter less). Each is timed alone and
// with a list view drawing the rows, to the next frame.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_FollowingRowsBench

#include "bench/ViewBench.h"
#include "ui/FollowingRows.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::waitForFrame;

struct TextRow {
    QString id;
    QString title;
    QString detail;
    friend bool operator==(const TextRow&, const TextRow&) = default;
};

class TextRows : public FollowingRows<TextRow> {
  public:
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole) return {};
        return rows_[std::size_t(index.row())].title;
    }
};

// Rows 0, step, 2 step … below `count`.
std::vector<TextRow> textRows(int count, int step = 1) {
    std::vector<TextRow> rows;
    rows.reserve(std::size_t(count / step + 1));
    for (int i = 0; i < count; i += step)
        rows.push_back({QStringLiteral("card:%1").arg(i), QStringLiteral("Re: the quarterly numbers %1").arg(i),
                        QStringLiteral("Could you look at the figures before Thursday?")});
    return rows;
}

// Shown before anything is typed.
constexpr int kUntyped = 20;

const char* const kListQml = R"(import QtQuick
ListView {
    width: 400
    height: 600
    delegate: Text { width: 400; height: 24; text: model.display }
})";

struct Shown {
    explicit Shown(bool drawn) {
        if (!drawn) return;
        QQmlComponent component(&engine);
        component.setData(kListQml, QUrl(QStringLiteral("qrc:/bench/FollowingRowsBench.qml")));
        list.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(&rows))}})));
        if (!list) return;
        list->setParentItem(window.contentItem());
        window.resize(400, 600);
        window.show();
    }
    // Follows `fresh`, to the next frame when drawn; false when no frame came.
    bool follow(std::vector<TextRow> fresh) {
        rows.follow(std::move(fresh));
        return !list || waitForFrame(window);
    }
    TextRows rows;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;
};

enum class Change { allCome, everyOtherGoes, everyOtherComes };

void followRows(benchmark::State& state, Change change) {
    const int count = int(state.range(0));
    Shown shown(state.range(1) != 0);
    if (state.range(1) && !shown.list) {
        state.SkipWithError("the list view was not made");
        return;
    }
    const std::vector<TextRow> all = textRows(count);
    const std::vector<TextRow> before = change == Change::allCome           ? textRows(kUntyped)
                                        : change == Change::everyOtherGoes ? all
                                                                           : textRows(count, 2);
    const std::vector<TextRow> after = change == Change::everyOtherGoes ? textRows(count, 2) : all;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = shown.follow(before);
        std::vector<TextRow> fresh = after;
        state.ResumeTiming();
        if (!ready || !shown.follow(std::move(fresh))) {
            state.SkipWithError("the list drew no frame");
            return;
        }
    }
    if (shown.rows.rowCount() != int(after.size()))
        state.SkipWithError("the rows did not follow");
}

void BM_RowsComeAtOnce(benchmark::State& state) { followRows(state, Change::allCome); }
void BM_EveryOtherRowGoes(benchmark::State& state) { followRows(state, Change::everyOtherGoes); }
void BM_EveryOtherRowComesBack(benchmark::State& state) { followRows(state, Change::everyOtherComes); }

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "drawn"})->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_RowsComeAtOnce)->Apply(sizes);
BENCHMARK(BM_EveryOtherRowGoes)->Apply(sizes);
BENCHMARK(BM_EveryOtherRowComesBack)->Apply(sizes);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
