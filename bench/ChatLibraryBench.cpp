// Saving a chat in a library of 200 threads of 50 messages: the part on the
// main thread (the list changed, the thread encoded, the list handed over)
// and the sealed write of the whole file on the library's writer.

#include "chat/ChatLibrary.h"

#include "bench/QtBenchMain.h"
#include "foundation/UuidText.h"
#include "tests/support/SealedSecrets.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Makes a thread n hours old with 25 questions and 25 answers in turn. Only the answers carry tool
// calls and cited keys, so they make up most of the bytes to encode.
ChatThread sizedThread(int n, Timestamp now) {
    ChatThread thread = chat::newChatThread(ChatScope::ofPerson(QStringLiteral("dana%1@acme.example").arg(n)),
                                            ChatAgent::claudeCode, now - 3600.0 * n);
    thread.title = QStringLiteral("What do I owe Dana about the Friday deck?");
    thread.sessionID = newUuidText().toLower();
    for (int i = 0; i < 50; ++i) {
        ChatMessage message;
        message.id = newUuidText();
        message.date = thread.updatedAt;
        if (i % 2 == 0) {
            message.role = ChatMessage::Role::user;
            message.text = QStringLiteral("What did Dana ask for in her last mail, and is it due before Friday?");
        } else {
            message.role = ChatMessage::Role::assistant;
            message.text = QStringLiteral(
                "Dana asked for the Q3 numbers and the updated deck by Friday noon [[gmail:me@x.com:18c2f0a]].\n\n"
                "- The numbers: the sheet she shared on Monday [[gmail:me@x.com:18c2f0b]]\n"
                "- The deck: she wants the pricing slide redone [[slack:C01:1700000000.1]]\n\n"
                "Nothing else from her is open.");
            message.tools = {{QStringLiteral("toolu_1"), QStringLiteral("search_context"), QStringLiteral("Dana deck"),
                              ChatToolActivity::State::done},
                             {QStringLiteral("toolu_2"), QStringLiteral("read_item"), QStringLiteral("gmail:me@x.com:18c2f0a"),
                              ChatToolActivity::State::done}};
            // Written out by hand to match the three markers in the text above, since no session
            // runs here to collect them.
            message.citedItemKeys = {QStringLiteral("gmail:me@x.com:18c2f0a"), QStringLiteral("gmail:me@x.com:18c2f0b"),
                                     QStringLiteral("slack:C01:1700000000.1")};
        }
        thread.messages.push_back(std::move(message));
    }
    return thread;
}

// A library of 200 threads in a temporary folder, with its clock held at the time of construction.
// The clock lambda keeps this, so a Library must stay where it was built and not be moved. The
// library is declared last and so is destroyed first, while the folder, the secrets and the clock
// value are still there.
struct Library {
    test::SealedSecrets secrets;
    QTemporaryDir folder;
    Timestamp now = Timestamp::now();
    std::unique_ptr<chat::ChatLibrary> library;
    Library() {
        library = std::make_unique<chat::ChatLibrary>(folder.filePath(QStringLiteral("chats.json")),
                                                      [this] { return now; });
        for (int n = 0; n < 200; ++n) library->save(sizedThread(n, now));
        // Without this wait the writes of the 200 setup saves could still be running when the
        // first measured save begins.
        chat::ChatLibrary::flushWrites().waitForFinished();
    }
};

// The main thread's part of one save: a turn's thread saved again.
void BM_SaveIn200ThreadsOnTheMainThread(benchmark::State& state) {
    Library lib;
    // A copy, so the loop changes its own thread and the library learns of it only through save.
    ChatThread thread = lib.library->threads()[100];
    for (auto _ : state) {
        // Moves the thread's time on by a second, so each save hands over a thread that differs
        // from the one saved before.
        thread.updatedAt.seconds += 1;
        lib.library->save(thread);
        // The write is waited for with the clock stopped. This keeps it out of the result and
        // gives each save an idle writer to hand its list to.
        state.PauseTiming();
        chat::ChatLibrary::flushWrites().waitForFinished(); // the writer's own time is measured below
        state.ResumeTiming();
    }
    // The last round has already waited for its write, so the file on disk is complete here. The
    // size is in millions of bytes.
    state.counters["fileMB"] = double(QFileInfo(lib.folder.filePath(QStringLiteral("chats.json"))).size()) / 1e6;
}
BENCHMARK(BM_SaveIn200ThreadsOnTheMainThread)->Unit(benchmark::kMillisecond);

// The writer's part: the list joined, sealed and written atomically.
void BM_SealedWriteOf200Threads(benchmark::State& state) {
    Library lib;
    // The same thread as in the benchmark above, so the two results are the two halves of the same
    // save.
    ChatThread thread = lib.library->threads()[100];
    for (auto _ : state) {
        // The pauses are the other way round from the benchmark above: the change and the save
        // call run with the clock stopped, and only the wait for the writer is timed.
        state.PauseTiming();
        thread.updatedAt.seconds += 1;
        lib.library->save(thread);
        state.ResumeTiming();
        chat::ChatLibrary::flushWrites().waitForFinished();
    }
}
BENCHMARK(BM_SealedWriteOf200Threads)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
