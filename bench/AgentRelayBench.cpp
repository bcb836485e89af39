// The Slack message of a permission request built from a command of 64 KiB:
// its credentials masked, cut to what the message shows, escaped, and the
// only-at-the-computer check run on the whole command (the dangerous-command
// rules, which cost most).
#include "agents/CommandSafety.h"
#include "model/Loop.h"
#include "slack/AgentRelay.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

Loop commandCard(const QString& command, const QString& tool) {
    Loop card;
    card.id = QStringLiteral("agent:s-1:A");
    card.kind = Loop::Kind::approval;
    card.source = Loop::Source::claudeCode;
    card.counterpart = QStringLiteral("Claude Code");
    card.why = QStringLiteral("shop");
    card.title = QStringLiteral("Wants to run curl");
    AgentRef ref;
    ref.sessionId = QStringLiteral("s-1");
    ref.tool = tool;
    ref.detail = command;
    card.agent = ref;
    return card;
}

void relayMessage(benchmark::State& state, const QString& repeated,
                  const QString& tool = QStringLiteral("Bash")) {
    QString command = QStringLiteral("curl -H \"Authorization: Bearer abc\" https://x.example");
    while (command.size() + repeated.size() <= ClaudeHooks::kLongestJudgedCommand)
        command += repeated;
    const Loop card = commandCard(command, tool);
    for (auto _ : state) {
        const QString text = slack::agentRelayMessage(card);
        if (text.contains(u"Bearer abc"))
            state.SkipWithError("a credential left the computer");
        benchmark::DoNotOptimize(text);
    }
}

void BM_RelayMessageOfALongCommand(benchmark::State& state) {
    relayMessage(state, QStringLiteral(" && echo <step> & API_TOKEN=t0k"));
}
BENCHMARK(BM_RelayMessageOfALongCommand)->Unit(benchmark::kMillisecond);

void BM_RelayMessageOfOneLongArgument(benchmark::State& state) {
    relayMessage(state, QStringLiteral("x"));
}
BENCHMARK(BM_RelayMessageOfOneLongArgument)->Unit(benchmark::kMillisecond);

// The same message of a tool that is never judged dangerous: what building
// and masking alone cost.
void BM_RelayMessageOfALongWrite(benchmark::State& state) {
    relayMessage(state, QStringLiteral(" && echo <step> & API_TOKEN=t0k"), QStringLiteral("Write"));
}
BENCHMARK(BM_RelayMessageOfALongWrite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
