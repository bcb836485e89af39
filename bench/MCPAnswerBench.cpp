// Reading MCP answers: an event stream of 1 MiB taken in pieces of 4 KiB as
// the network hands them over, and a tools/list page of 500 tools decoded.
#include "connectors/MCPAnswer.h"
#include "connectors/MCPClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Progress notifications of about 1 KiB each, then the answer: 1 MiB.
QByteArray longStream() {
    // Each event is 1,057 bytes long and ends at its blank line, so pieces of 4,096 bytes cut the
    // events at shifting places and the reader has to carry an unfinished one over to the next
    // piece.
    const QByteArray note = "event: message\r\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/message\","
                            "\"params\":{\"data\":\"" + QByteArray(960, 'x') + "\"}}\r\n\r\n";
    QByteArray stream;
    // The 64 bytes held back leave room for the answer event of 58 bytes: 991 notes make 1,047,487
    // bytes and the whole stream 1,047,545, just under 1 MiB.
    while (stream.size() + note.size() < (1 << 20) - 64)
        stream += note;
    // The id must be the one the reader is made with in the benchmark, 9; the notes before it
    // carry no id.
    stream += "data: {\"jsonrpc\":\"2.0\",\"id\":9,\"result\":{\"content\":[]}}\r\n\r\n";
    return stream;
}

void BM_EventStreamOf1MiBIn4KiBPieces(benchmark::State& state) {
    const QByteArray stream = longStream();
    for (auto _ : state) {
        // A fresh reader for each pass, so that no text or answer is left over from the last one.
        MCPAnswerReader reader(9, true);
        // After 255 full pieces 3,065 bytes remain; the minimum keeps the last slice inside the
        // view.
        for (qsizetype at = 0; at < stream.size(); at += 4096)
            if (reader.add(QByteArrayView(stream).sliced(at, std::min<qsizetype>(4096, stream.size() - at))))
                break;
        reader.finish();
        if (!reader.answer())
            state.SkipWithError("no answer");
        benchmark::DoNotOptimize(reader.answer());
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_EventStreamOf1MiBIn4KiBPieces)->Unit(benchmark::kMillisecond);

QByteArray toolsPage() {
    QJsonArray tools;
    for (int i = 0; i < 500; ++i)
        tools.append(QJsonObject{
            {"name", QStringLiteral("tool-%1").arg(i)},
            {"description", QStringLiteral("Searches the workspace for pages that match a query, number %1.").arg(i)},
            {"annotations", QJsonObject{{"readOnlyHint", true}}},
            {"inputSchema",
             QJsonObject{{"type", "object"},
                         {"properties", QJsonObject{{"query", QJsonObject{{"type", "string"}}},
                                                    {"limit", QJsonObject{{"type", QJsonArray{"null", "integer"}}}},
                                                    {"cursor", QJsonObject{{"anyOf", QJsonArray{QJsonObject{{"type", "string"}}}}}}}},
                         {"required", QJsonArray{"query"}}}}});
    const QJsonObject answer{{"jsonrpc", "2.0"}, {"id", 4}, {"result", QJsonObject{{"tools", tools}}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void BM_ToolsListOf500Tools(benchmark::State& state) {
    const QByteArray body = toolsPage();
    for (auto _ : state) {
        MCPAnswerReader reader(4, false);
        reader.add(body);
        reader.finish();
        QList<MCPClient::Tool> tools;
        // A missing key gives an undefined value and then an empty array, so a result without
        // tools shows up in the count of 500 below.
        for (const QJsonValue& t : reader.answer()->value(QLatin1StringView("result"))["tools"].toArray())
            if (auto tool = MCPClient::toolOf(t))
                tools.append(std::move(*tool));
        if (tools.size() != 500)
            state.SkipWithError("tools missing");
        benchmark::DoNotOptimize(tools);
    }
}
BENCHMARK(BM_ToolsListOf500Tools)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
