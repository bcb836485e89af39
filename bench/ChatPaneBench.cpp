// The chat pane in a window: opening the Today pane to its first frame; 1,000
// streamed answer pieces, each to the frame that shows it (the slowest frame
// is reported as max_ms); and the waiting line's tick, which changes one role
// of the last row and resets no model. A busy machine shows in max_ms
// first; p99_ms is the 99th percentile of the frames.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_ChatPaneBench

#include "bench/ViewBench.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatPaneModel.h"
#include "chat/ChatSession.h"
#include "model/AgentsState.h"
#include "state/Preferences.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace brx {
namespace {

using chat::ChatPaneModel;

// A run whose output the benchmark writes itself, one line at a time.
class FedChatProcess final : public ChatProcess {
  public:
    // Ignores the launch and starts nothing. It makes a new queue and keeps a share of it, so the
    // benchmark can put lines into the same queue the session reads from.
    std::expected<chat::ChatOutput, chat::ChatStartError> start(const chat::ChatLaunch&) override {
        output = std::make_shared<chat::ChatOutputQueue>();
        return output;
    }
    // Does nothing before start or once the queue is finished, so a second cancel adds no second
    // exit. The exit has to go in before finish, which closes the queue.
    void cancel() override {
        if (output && !output->isFinished()) {
            output->put(chat::ChatProcessOutput::ofExit({15, chat::ChatProcessExit::Reason::cancelled, {}}));
            output->finish();
        }
    }
    // Null until the session has called start, so it must be checked before a line is put into it.
    chat::ChatOutput output;
};

// Builds one text delta as a single line. A line break inside the text is escaped by the JSON
// encoder, so even the pieces that begin with two line breaks stay one line of output.
QString deltaLine(const QString& text) {
    const QJsonObject line{{"type", "stream_event"},
                           {"session_id", "s1"},
                           {"event", QJsonObject{{"type", "content_block_delta"},
                                                 {"delta", QJsonObject{{"type", "text_delta"}, {"text", text}}}}}};
    return QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact));
}

const char* kPaneQml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property var pane
    width: 420; height: 720; visible: true
    ChatPane { anchors.fill: parent; pane: win.pane }
})";

// The world of the window benchmarks with preferences and an agent choice set for chat. Benchmarks
// that need a running answer call asked first and then make their pane for the same scope.
struct PaneWorld : bench::WindowBenchWorld {
    PaneWorld() {
        model.core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.contextSearch = true;
            p.dataSharingAgreedAt = Timestamp(1000);
            p.dataSharingVersion = 9;
        });
        ChatHub& hub = model.agents().chats();
        // The time of the check and the choice are both set by hand, so the agent does not depend
        // on what is installed on the machine.
        hub.agentsCheckedAt = model.env().clock->now();
        hub.agentChoice = chat::ChatAgentChoice{ChatAgent::claudeCode, ChatAgent::claudeCode, false};
    }
    // The Today scope's session on a run the benchmark feeds, asked once.
    std::shared_ptr<FedChatProcess> asked() {
        // Shared between the session and the caller: the session starts this object and the caller
        // feeds it through its output queue. Since makeProcess returns the same object each time,
        // a second start would replace the queue the caller is writing to.
        auto process = std::make_shared<FedChatProcess>();
        chat::ChatEnvironment environment = chat::chatEnvironment(model);
        // Starts from the model's own environment and replaces just the folder, the binary lookup
        // and the process, so the rest is as the model sets it up.
        environment.folder = turns.path();
        environment.findBinary = [](ChatAgent) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("/usr/local/bin/claude");
        };
        environment.makeProcess = [process] { return process; };
        const ChatScope scope = ChatScope::ofDay(model.env().clock->now());
        session = std::make_shared<chat::ChatSession>(chat::newChatThread(scope, ChatAgent::claudeCode,
                                                                          model.env().clock->now()),
                                                      QString(), environment, [](const ChatThread&) {});
        // Entered under its scope before any pane is made, so that a pane for this scope shows
        // this session and the pieces fed to it.
        model.agents().chats().sessions[scope] = session;
        session->send(QStringLiteral("What do I owe today?"));
        // Sending only sets the run going; handling the waiting events lets it get as far as
        // start, which is what fills the process's output before it is returned.
        QCoreApplication::processEvents();
        return process;
    }
    // Declared before the session, whose environment points at this folder, so the session is
    // destroyed first.
    QTemporaryDir turns;
    std::shared_ptr<chat::ChatSession> session;
};

void BM_OpeningTheTodayPaneToItsFirstFrame(benchmark::State& state) {
    PaneWorld world;
    const ChatScope today = ChatScope::ofDay(world.model.env().clock->now());
    {
        // An untimed first opening, so that loading the QML types is not charged to the first
        // measured round.
        ChatPaneModel warm(world.model, today);
        bench::makeWindow(world.engine, kPaneQml, QStringLiteral("file:///pane.qml"),
                          {{QStringLiteral("pane"), QVariant::fromValue(&warm)}});
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Building the pane model counts as part of opening. It is declared before the window,
        // which refers to it, and so is destroyed after it.
        ChatPaneModel pane(world.model, today);
        bench::MadeWindow shown = bench::makeWindow(world.engine, kPaneQml, QStringLiteral("file:///pane.qml"),
                                                    {{QStringLiteral("pane"), QVariant::fromValue(&pane)}});
        if (!shown.window) {
            state.SkipWithError("the window did not show");
            return;
        }
        // Taken while the window still stands, so closing it is not part of the time.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_OpeningTheTodayPaneToItsFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_AStreamedPieceToItsNextFrame(benchmark::State& state) {
    PaneWorld world;
    const std::shared_ptr<FedChatProcess> process = world.asked();
    // Uses the scope of the session just made rather than working out today again, so the pane and
    // the session cannot end up under different days.
    ChatPaneModel pane(world.model, world.session->thread().scope);
    bench::MadeWindow shown = bench::makeWindow(world.engine, kPaneQml, QStringLiteral("file:///pane.qml"),
                                                {{QStringLiteral("pane"), QVariant::fromValue(&pane)}});
    // The loop uses both pointers without a further check, so a window that did not show or a run
    // that did not start has to end the benchmark here.
    if (!shown.window || !process->output) {
        state.SkipWithError("the pane did not show a running answer");
        return;
    }
    double slowest = 0;
    std::vector<double> frames;
    int piece = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Every 40th piece, beginning with piece 39, opens a list item after a blank line; the
        // others add a word and some bold text. Over 1,000 pieces that makes 25 list items, so the
        // answer grows in blocks as well as in length.
        process->output->put(chat::ChatProcessOutput::ofLine(
            deltaLine(piece % 40 == 39 ? QStringLiteral("\n\n- a point on its own line ")
                                       : QStringLiteral("word%1 and **more** ").arg(piece))));
        ++piece;
        // Carries the piece from the queue through the session into the pane's rows; only then is
        // there something new for the next frame to draw.
        QCoreApplication::processEvents();
        if (!bench::waitForFrame(*shown.window)) {
            state.SkipWithError("no frame came");
            return;
        }
        // Covers the whole way from putting the line into the queue to the frame, including any
        // wait for that frame to come.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        slowest = std::max(slowest, seconds);
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_ms"] = slowest * 1000;
    std::ranges::sort(frames);
    // With 1,000 frames the index is 1000 * 99 / 100 = 990 in the sorted list, the tenth slowest
    // frame. A single frame gives index 0, and an empty list is skipped because it has no element
    // to read.
    if (!frames.empty()) state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
    state.counters["resets"] = double(pane.transcript()->resets());
}
BENCHMARK(BM_AStreamedPieceToItsNextFrame)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same pieces through the session and the pane's rows, with no window:
// what the frame's work is measured against.
void BM_AStreamedPieceWithoutAWindow(benchmark::State& state) {
    PaneWorld world;
    const std::shared_ptr<FedChatProcess> process = world.asked();
    ChatPaneModel pane(world.model, world.session->thread().scope);
    int piece = 0;
    for (auto _ : state) {
        // The same pieces in the same rhythm as in the window benchmark, so the difference between
        // the two results is what the window and its frames add.
        process->output->put(chat::ChatProcessOutput::ofLine(
            deltaLine(piece % 40 == 39 ? QStringLiteral("\n\n- a point on its own line ")
                                       : QStringLiteral("word%1 and **more** ").arg(piece))));
        ++piece;
        // Without this the lines would only pile up in the queue and the loop would measure little
        // more than building them.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AStreamedPieceWithoutAWindow)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_TheWaitingLineTick(benchmark::State& state) {
    PaneWorld world;
    // The returned process is not needed, since no piece is put into it: the question stays
    // without an answer, which is the state the waiting line is shown in.
    world.asked();
    ChatPaneModel pane(world.model, world.session->thread().scope);
    chat::ChatTranscript* rows = pane.transcript();
    std::size_t resets = 0;
    // Connected once the pane is built, so resets from filling the rows at the start are not
    // counted, only those during the ticks.
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    Timestamp at = world.session->thread().messages.back().date;
    for (auto _ : state) {
        // Time moves on one second for each tick, starting from the last message's date, so no two
        // ticks get the same moment: after 90 rounds the rows are told it is 90 seconds later.
        at = at + 1;
        rows->tick(at);
    }
    // Stays 0 as long as a tick changes rows in place; any other value means the view was made to
    // rebuild its rows.
    state.counters["resets"] = double(resets);
}
BENCHMARK(BM_TheWaitingLineTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
