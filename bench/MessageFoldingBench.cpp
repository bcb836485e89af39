// Folding a long message as the item panel shows it: 200 KB of text in short
// lines with no quote or sign-off to stop at early (every line is tried as a
// footer and as a sign-off), a contact block and a phone line at the end.
#include "model/records/MessageFolding.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

QString longMessage() {
    const QString line = QStringLiteral(
        "The rollout for the second region depends on the vendor, so we keep Thursday open for it.\r\n");
    QString text;
    text.reserve(200 * 1024 + 256);
    while (text.size() < 200 * 1024)
        text += line;
    text += QStringLiteral("\r\nAna Lima\r\nAcme Inc\r\nTel: +1 415 555 0100\r\n\r\nSent from my iPhone\r\n");
    return text;
}

void BM_FoldLongMessage(benchmark::State& state) {
    const QString text = longMessage();
    for (auto _ : state)
        benchmark::DoNotOptimize(foldedMessageText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_FoldLongMessage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
