// Reading a chat answer: 2 MB of Claude Code's stream lines (deltas, then
// the whole message and the result), and cutting a 32,000-character answer
// into Markdown blocks.
#include "chat/AgentStream.h"
#include "chat/ChatMarkdown.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Builds two fixed inputs in memory and times the chat parsers on them. The stream input is one
// delta line repeated, closed by a result line, and the Markdown input is a mixed block repeated
// and padded. Both are made before the timing loop starts, so only the parsing is measured.
QStringList claudeLines() {
    QStringList lines;
    qsizetype bytes = 0;
    const QString delta = QStringLiteral(R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,)"
                                         R"("delta":{"type":"text_delta","text":"The deck for Friday is with Dana Lee, )"
                                         R"(who asked for the numbers by noon. "}},"session_id":"s1"})");
    while (bytes < 2'000'000) {
        lines << delta;
        // The added 1 stands for the line break that a stream would carry but the list does not
        // hold. The text is ASCII, so characters and bytes count alike.
        bytes += delta.size() + 1;
    }
    lines << QStringLiteral(R"({"type":"result","subtype":"success","usage":{"input_tokens":1200,"output_tokens":800}})");
    return lines;
}

void BM_ClaudeStreamOf2MB(benchmark::State& state) {
    const QStringList lines = claudeLines();
    for (auto _ : state) {
        // A new parser for each pass keeps state from one stream out of the next.
        chat::ClaudeStreamParser parser;
        qsizetype events = 0;
        for (const QString& line : lines)
            events += qsizetype(parser.parse(line).size());
        if (events != lines.size())
            state.SkipWithError("a line gave no event");
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(BM_ClaudeStreamOf2MB)->Unit(benchmark::kMillisecond);

QString longAnswer() {
    const QString part = QStringLiteral("## Friday\n\nThe deck is due **Friday** [[gmail:18c2f0a]], and Dana asked for "
                                        "the numbers.\n\n- Send the numbers\n  - the Q3 sheet\n1. Call Lee\n2) Book the "
                                        "room\n\n> Can we move it?\n\n```sql\nselect * from deals;\n```\n---\n");
    QString answer;
    while (answer.size() + part.size() <= 32000)
        answer += part;
    // The loop stops less than one part short of 32,000, so the padding length is never negative
    // and the answer comes out at exactly 32,000 characters.
    return answer + QString(32000 - answer.size(), u'x');
}

void BM_MarkdownOf32000Characters(benchmark::State& state) {
    const QString answer = longAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(chat::ChatMarkdown::parse(answer));
}
BENCHMARK(BM_MarkdownOf32000Characters)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
