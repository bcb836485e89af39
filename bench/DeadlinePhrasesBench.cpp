// Deadline phrases over a 100 KB mail full of near misses ("by the way",
// "I'll send it by Monday", "drop by Friday") with the ask at its end, past
// what is read.
// Budget: 20 ms.
#include "model/records/DeadlinePhrases.h"
#include "bench/QtBenchMain.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

QString longMail() {
    const QString paragraph = QStringLiteral(
        "By the way, I'll send the figures by Monday. Feel free to drop by Friday if you are near the office, "
        "the numbers look good by last year's standards and by the 3rd quarter we should be fine.\n");
    QString mail;
    while (mail.size() < 100 * 1024)
        mail += paragraph;
    return mail + QStringLiteral("Can you sign the contract by Thursday?");
}

void BM_DeadlineInALongMail(benchmark::State& state) {
    const QString mail = longMail();
    const Calendar calendar{QTimeZone("America/Los_Angeles")};
    const Timestamp written{1741168800};
    for (auto _ : state)
        benchmark::DoNotOptimize(deadlineDate(mail, written, calendar));
}
BENCHMARK(BM_DeadlineInALongMail)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
