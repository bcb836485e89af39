// A chat turn through the hub as the places run it: the scope's session
// made by the hub over a library of 200 saved chats of 50 messages, a
// question answered in 1,000 text deltas by a replayed agent, and the
// thread saved through the hub's save into that library. Reported: the
// longest the main thread could not run meanwhile, the turn's own time from
// the question to the saved thread, and the main thread's part of the save.
#include "bench/MainThreadGaps.h"
#include "bench/QtBenchMain.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatSession.h"
#include "chat/ChatThreadList.h"
#include "chat/ReplayChatProcess.h"
#include "foundation/TaskHandle.h"
#include "foundation/UuidText.h"
#include "tests/support/SealedSecrets.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>

namespace brx {
namespace {

// Compact JSON holds no line breaks, so one object is one line of the replayed output.
QString jsonLine(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Builds a whole run: an opening line, one line for each delta and a closing result, so 1,000
// deltas make 1,002 lines. Both %1 in a delta's text take the same number, so delta 7 cites
// card:c7 and no two deltas cite the same card. The benchmark relies on this when it counts the
// cited keys at the end of a turn.
QStringList answerOf(int deltas) {
    QStringList lines{jsonLine({{"type", "system"}, {"subtype", "init"}, {"session_id", "hub-bench"}})};
    for (int i = 0; i < deltas; ++i)
        lines << jsonLine({{"type", "stream_event"},
                           {"event", QJsonObject{{"type", "content_block_delta"},
                                                 {"delta", QJsonObject{{"type", "text_delta"},
                                                                       {"text", QStringLiteral("Noor needs the form %1 "
                                                                                               "[[card:c%1]]. ")
                                                                                    .arg(i)}}}}}});
    lines << jsonLine({{"type", "result"}, {"subtype", "success"}, {"is_error", false}});
    return lines;
}

// A saved chat of 50 messages, about a person, updated `n` hours ago.
ChatThread savedChat(int n, Timestamp now) {
    // Each n gets its own person, so the 200 chats have 200 different scopes.
    ChatThread thread = chat::newChatThread(ChatScope::ofPerson(QStringLiteral("noor%1@acme.example").arg(n)),
                                            ChatAgent::codex, now - 3600.0 * n);
    thread.title = QStringLiteral("Where is Noor's order form?");
    // Even messages are questions and odd ones answers, so the thread ends with an answer, message
    // 49.
    for (int i = 0; i < 50; ++i) {
        ChatMessage message;
        message.id = newUuidText();
        message.date = thread.updatedAt;
        message.role = i % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user;
        message.text = i % 2 ? QStringLiteral("The form went out on Tuesday [[gmail:me@x.com:19a]]; Noor has not "
                                              "answered since, and legal still has it [[slack:T1:C2:1.2]].")
                             : QStringLiteral("Did Noor get the order form, and who has it now?");
        thread.messages.push_back(std::move(message));
    }
    return thread;
}

// A fixed path for whichever agent is asked for, so the turn does not depend on what is installed
// on the machine.
QCoro::Task<std::optional<QString>> found(ChatAgent) { co_return QStringLiteral("/usr/local/bin/claude"); }

// Sends the question, then waits until the save callback marks the turn as saved. The handle comes
// by value while the callback marks the benchmark's own variable, so the wait ends only because
// copies of a handle share one state. The session comes by reference, so the caller has to keep it
// alive until the task is done.
QCoro::Task<bool> askAndWait(chat::ChatSession& session, TaskHandle saved) {
    session.send(QStringLiteral("What does Noor need?"));
    TaskHandle::FinishedAwaiter finished = saved.finished();
    co_await finished;
    co_return true;
}

void BM_HubTurnOf1000DeltasSavedAmong200Chats(benchmark::State& state) {
    test::SealedSecrets secrets;
    QTemporaryDir folder;
    const Timestamp now = Timestamp::now();
    std::unique_ptr<ChatHub> hub = chat::makeChatHubIn(folder.path(), [now] { return now; });
    for (int n = 0; n < 200; ++n) hub->library().save(savedChat(n, now));
    // Waits for the setup's writes to reach the disk, so that they do not run into the first
    // measured turn.
    chat::ChatLibrary::flushWrites().waitForFinished();

    const QStringList lines = answerOf(1000);
    // Declared outside the loop because the save callback captures it by reference; each turn puts
    // a fresh handle into the same variable.
    TaskHandle saved;
    double longestSaveMs = 0;
    // This hook is how the hub gets its sessions, so startNewChat below ends up with a session
    // that replays the script and reports its saves here.
    hub->makeSession = [&](const ChatThread& thread) -> std::shared_ptr<ChatSessionHandle> {
        chat::ChatEnvironment environment;
        environment.folder = folder.filePath(QStringLiteral("Chat"));
        environment.findBinary = found;
        // Each call makes a new process with its own copy of the script, so every turn replays the
        // full answer from its first line.
        environment.makeProcess = [&lines] {
            return std::make_shared<chat::ReplayChatProcess>(
                chat::ReplayChatProcess::Script{lines, chat::ChatProcessExit{}, 0, std::nullopt});
        };
        environment.newID = [] { return newUuidText().toLower(); };
        auto session = std::make_shared<chat::ChatSession>(
            thread, QStringLiteral("prompt"), environment, [&](const ChatThread& t) {
                // Times only the hub's save call on the thread that runs this callback. The file
                // write on the library's writer is not in it, and the largest value over all turns
                // is kept.
                QElapsedTimer save;
                save.start();
                chat::saveChatThread(*hub, t, true);
                longestSaveMs = std::max(longestSaveMs, double(save.nsecsElapsed()) / 1e6);
                // A save of a thread that is empty, or whose last message has no text yet, does
                // not end the turn; the wait then goes on to a later save.
                if (!t.messages.empty() && !t.messages.back().text.isEmpty()) saved.markFinished();
            });
        hub->noteMade(session);
        return session;
    };

    double longestGapMs = 0;
    double longestTurnMs = 0;
    for (auto _ : state) {
        // Has to come before the question is sent: a handle still finished from the turn before
        // would end the wait at once.
        saved = TaskHandle();
        // The hub hands back the general session handle; the cast gets at the ChatSession made by
        // the hook above, which send and thread are called on.
        auto session = std::dynamic_pointer_cast<chat::ChatSession>(
            chat::startNewChat(*hub, ChatScope::ofDay(now), ChatAgent::claudeCode, now));
        QElapsedTimer turn;
        turn.start();
        // Runs the main thread until the turn is saved and raises longestGapMs when a longer gap
        // is seen, so the value carries over from turn to turn.
        bench::awaitWatchingMain(askAndWait(*session, saved), longestGapMs);
        longestTurnMs = std::max(longestTurnMs, double(turn.nsecsElapsed()) / 1e6);
        // Each of the 1,000 deltas cites a different card, so any other count means that part of
        // the answer did not reach the thread.
        if (session->thread().messages.back().citedItemKeys.size() != 1000) state.SkipWithError("the answer is short");
        state.PauseTiming();
        // The write of this turn's thread is finished with the clock stopped, so it counts neither
        // for this turn nor slows the next one.
        chat::ChatLibrary::flushWrites().waitForFinished();
        state.ResumeTiming();
    }
    state.counters["longestMainThreadGapMs"] = longestGapMs;
    state.counters["longestTurnMs"] = longestTurnMs;
    state.counters["longestSaveOnMainMs"] = longestSaveMs;
    state.counters["chats"] = double(hub->library().threads().size());
}
// Fixed at ten turns, so the longest values are taken over the same number of turns on each run.
BENCHMARK(BM_HubTurnOf1000DeltasSavedAmong200Chats)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
