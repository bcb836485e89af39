// A coding agent's finished turn read from its transcript: the 4 MiB tail of
// a long session read and condensed (on the worker), and the turn put on its
// card in a year of mail (on the main thread).
#include "agents/SessionTranscript.h"
#include "agents/TurnWork.h"
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "model/CoreState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace brx {
namespace {

QByteArray line(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'; }
QByteArray toolUse(const QString& id, const char* tool, const QJsonObject& input) {
    return line({{"type", "assistant"},
                 {"message", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", "Next I will look."}},
                                                                 QJsonObject{{"type", "tool_use"}, {"id", id}, {"name", tool},
                                                                             {"input", input}}}}}}});
}
QByteArray toolResult(const QString& id, const QString& output, bool error) {
    return line({{"type", "user"},
                 {"message", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "tool_result"}, {"tool_use_id", id},
                                                                             {"content", output}, {"is_error", error}}}}}}});
}

// A session of many turns, each reading and editing files and running its
// tests, grown past 5 MiB; its last turn edits and fails a test.
QByteArray longSession() {
    QString output;
    for (int i = 0; i < 60; ++i)
        output += QStringLiteral("PASS src/module%1.test.ts (0.%2 s)\n").arg(i).arg(i % 10);
    output += QStringLiteral("\u25CF dates \u203A parses ISO weeks\nTests:       1 failed, 59 passed, 60 total\n");
    const QString file(QStringLiteral("export const value = 1;\n").repeated(80));
    QByteArray bytes;
    int n = 0;
    for (int turn = 0; bytes.size() < 5 * 1024 * 1024; ++turn) {
        bytes += line({{"type", "user"}, {"message", QJsonObject{{"role", "user"}, {"content", "Go on with the next step"}}}});
        for (int step = 0; step < 12; ++step) {
            const QString id = QStringLiteral("toolu_%1").arg(++n);
            const QString path = QStringLiteral("/home/ann/shop/src/module%1.ts").arg(step);
            if (step % 3 == 0) {
                bytes += toolUse(id, "Read", {{"file_path", path}});
                bytes += toolResult(id, file, false);
            } else if (step % 3 == 1) {
                bytes += toolUse(id, "Edit", {{"file_path", path}, {"old_string", "1"}, {"new_string", "2"}});
                bytes += toolResult(id, QStringLiteral("The file was updated."), false);
            } else {
                bytes += toolUse(id, "Bash", {{"command", "npx jest"}});
                bytes += toolResult(id, output, true);
            }
        }
    }
    return bytes;
}

struct Transcript {
    QTemporaryDir home;
    QString path;
    Transcript() {
        path = home.filePath(QStringLiteral(".claude/projects/shop/s.jsonl"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(longSession());
    }
};

void BM_TurnWorkFrom4MiBTail(benchmark::State& state) {
    Transcript t;
    const std::optional<QString> folder = agents::claudeFolder(t.home.path());
    for (auto _ : state) {
        const std::optional<TurnWork> work = agents::readTurnWork(t.path, agents::kTranscriptTailBytes, folder);
        if (!work || work->files.empty() || work->tests != false)
            state.SkipWithError("the last turn was not read");
        benchmark::DoNotOptimize(work);
    }
}
BENCHMARK(BM_TurnWorkFrom4MiBTail)->Unit(benchmark::kMillisecond);

// What the main thread does with the result: the turn on its card, in a year
// of mail.
void BM_TurnWorkPutOnItsCard(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    model.core().savingStopped = true;
    bench::fillUserSized(model, bench::kYearOfMail);
    Loop card;
    card.id = QStringLiteral("agent-wait:s");
    card.kind = LoopKind::waiting;
    card.status = LoopStatus::open;
    card.source = LoopSource::claudeCode;
    card.agent = AgentRef{};
    card.agent->sessionId = QStringLiteral("s");
    model.addLoop(card);
    Transcript t;
    const std::optional<TurnWork> read =
        agents::readTurnWork(t.path, agents::kTranscriptTailBytes, agents::claudeFolder(t.home.path()));
    if (!read) {
        state.SkipWithError("the last turn was not read");
        return;
    }
    TurnWork work = *read;
    for (auto _ : state) {
        work.commands += 1; // a new turn each time, so the card changes
        agents::putTurnWork(model, card.id, work);
    }
}
BENCHMARK(BM_TurnWorkPutOnItsCard)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN();
