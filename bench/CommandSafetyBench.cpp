// Judging what an agent asks to run: isDangerous on command lines of 64 KiB,
// the longest it matches (one long argument, some 5,000 short commands
// chained, and some 3,000 that all differ), and the summary of an edit of 20,000 lines.
#include "agents/CommandSafety.h"
#include "agents/ToolUseText.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Builds long harmless commands and large edits, then times how they are judged and summed up. The
// command benchmarks differ only in the text they hand to judge(), which runs the shared loop and
// reports an error if the verdict is dangerous. The edit benchmarks compare two numbered texts
// that have no line in common. All inputs are ready before timing starts.
QString filledTo64KiB(const QString& start, const QString& repeated) {
    QString command = start;
    while (command.size() + repeated.size() <= ClaudeHooks::kLongestJudgedCommand)
        command += repeated;
    return command;
}

void judge(benchmark::State& state, const QString& command) {
    for (auto _ : state) {
        const bool dangerous = ClaudeHooks::isDangerous(command);
        if (dangerous)
            state.SkipWithError("a harmless command was judged dangerous");
        benchmark::DoNotOptimize(dangerous);
    }
}

void BM_IsDangerousOnOneLongArgument(benchmark::State& state) {
    // The open quote makes the filling one argument, and the closing quote is added after it. At
    // 65,536 characters the filling stops at 15 + 3,448 × 19 = 65,527, so the quote still fits.
    judge(state, filledTo64KiB(QStringLiteral("git commit -m '"), QStringLiteral("Fix the parser and ")) + u'\'');
}
BENCHMARK(BM_IsDangerousOnOneLongArgument)->Unit(benchmark::kMillisecond);

void BM_IsDangerousOnManyChainedCommands(benchmark::State& state) {
    judge(state, filledTo64KiB(QStringLiteral("cd app"), QStringLiteral(" && npm test")));
}
BENCHMARK(BM_IsDangerousOnManyChainedCommands)->Unit(benchmark::kMillisecond);

// Some 3,000 commands that all differ, each read on its own.
void BM_IsDangerousOnManyDifferentCommands(benchmark::State& state) {
    QString command = QStringLiteral("cd app");
    // The margin of 32 leaves room for the last piece, which is 14 characters and a number of at
    // most four digits, so the command stays under the limit.
    for (int i = 0; command.size() < ClaudeHooks::kLongestJudgedCommand - 32; ++i)
        command += QStringLiteral(" && echo step ") + QString::number(i);
    judge(state, command);
}
BENCHMARK(BM_IsDangerousOnManyDifferentCommands)->Unit(benchmark::kMillisecond);

// Joins the lines without a closing line break, so the text has exactly count lines.
QString numberedLines(int count, const char* stem) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::fromLatin1(stem) + QString::number(i));
    return lines.join(u'\n');
}

void BM_EditSummaryOf20000Lines(benchmark::State& state) {
    const QString before = numberedLines(20000, "let value = ");
    const QString after = numberedLines(20000, "const value = ");
    for (auto _ : state)
        benchmark::DoNotOptimize(ClaudeHooks::editSummary(QStringLiteral("src/big.ts"), {{before, after}}, 12));
}
BENCHMARK(BM_EditSummaryOf20000Lines)->Unit(benchmark::kMillisecond);

void BM_EditSummaryAtTheComparedLimit(benchmark::State& state) {
    // The limit is used as the number of lines on each side, so this edit sits right at it.
    const QString before = numberedLines(int(ClaudeHooks::kLongestComparedEdit), "let value = ");
    const QString after = numberedLines(int(ClaudeHooks::kLongestComparedEdit), "const value = ");
    for (auto _ : state)
        benchmark::DoNotOptimize(ClaudeHooks::editSummary(QStringLiteral("src/big.ts"), {{before, after}}, 12));
}
BENCHMARK(BM_EditSummaryAtTheComparedLimit)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
