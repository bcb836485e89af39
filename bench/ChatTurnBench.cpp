// One chat turn of 1,000 text deltas from a replayed agent, as a session
// reads it: the longest the main thread could not run meanwhile, and the
// turn's own time from the question to the saved thread.
#include "bench/MainThreadGaps.h"
#include "bench/QtBenchMain.h"
#include "chat/ChatSession.h"
#include "chat/ReplayChatProcess.h"
#include "foundation/TaskHandle.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace brx {
namespace {

// Replays a scripted agent through a real chat session and times the turn until its thread is
// saved. The lines are made once and reused, while the environment, the saved handle and the
// session are new in each pass. Sending the question starts the turn, and the session's save
// callback finishes the handle that askAndWait is waiting on. The script ends with a result line
// that reports success.
QStringList deltaLines(int count) {
    QStringList lines;
    lines << QStringLiteral(R"({"type":"system","subtype":"init","session_id":"bench-session"})");
    for (int i = 0; i < count; ++i) {
        // Both %1 marks take the same number, so delta 7 reads "deck 7 [[card:x7]]". The cited
        // keys therefore all differ, which the check after the turn counts on.
        const QJsonObject delta{{"type", "stream_event"},
                                {"event", QJsonObject{{"type", "content_block_delta"},
                                                      {"delta", QJsonObject{{"type", "text_delta"},
                                                                            {"text", QStringLiteral("Dana asked for the deck %1 [[card:x%1]]. ").arg(i)}}}}}};
        lines << QString::fromUtf8(QJsonDocument(delta).toJson(QJsonDocument::Compact));
    }
    lines << QStringLiteral(R"({"type":"result","subtype":"success","is_error":false})");
    return lines;
}

QCoro::Task<std::optional<QString>> found(ChatAgent) { co_return QStringLiteral("/usr/local/bin/claude"); }

// Asks, and goes on once the turn's thread is saved.
QCoro::Task<bool> askAndWait(chat::ChatSession& session, TaskHandle saved) {
    session.send(QStringLiteral("What does Dana want?"));
    TaskHandle::FinishedAwaiter finished = saved.finished();
    co_await finished;
    co_return true;
}

void BM_TurnOf1000Deltas(benchmark::State& state) {
    const QStringList lines = deltaLines(1000);
    double longestGapMs = 0;
    double longestTurnMs = 0;
    for (auto _ : state) {
        chat::ChatEnvironment environment;
        environment.folder = QStringLiteral("/brenvix-bench");
        environment.findBinary = found;
        // The process maker borrows the lines by reference, which holds because they outlive the
        // sessions made in the loop.
        environment.makeProcess = [&lines] {
            return std::make_shared<chat::ReplayChatProcess>(
                chat::ReplayChatProcess::Script{lines, chat::ChatProcessExit{}, 0, std::nullopt});
        };
        environment.newID = [] { return QStringLiteral("bench-turn"); };
        TaskHandle saved;
        chat::ChatSession session(chat::newChatThread(ChatScope::everything(), ChatAgent::claudeCode, Timestamp{}),
                                  QStringLiteral("prompt"), environment, [saved](const ChatThread&) mutable { saved.markFinished(); });
        // Started after the session is built, so the longestTurnMs counter leaves out the setup
        // that the benchmark's own time includes.
        QElapsedTimer turn;
        turn.start();
        bench::awaitWatchingMain(askAndWait(session, saved), longestGapMs);
        longestTurnMs = std::max(longestTurnMs, double(turn.nsecsElapsed()) / 1e6);
        // One distinct key per delta must reach the last message, so a lost delta shows up as 999
        // keys or fewer.
        if (session.thread().messages.back().citedItemKeys.size() != 1000) state.SkipWithError("the answer is short");
    }
    state.counters["longestMainThreadGapMs"] = longestGapMs;
    state.counters["longestTurnMs"] = longestTurnMs;
}
BENCHMARK(BM_TurnOf1000Deltas)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
