#include "shell/Quit.h"

#include "chat/ChatLibrary.h"
#include "chat/ChatProcesses.h"
#include "context/ContextIndexing.h"
#include "foundation/Clock.h"
#include "foundation/TaskHandle.h"
#include "model/AppModelEnv.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/SendReport.h"
#include "platform/QuitSignals.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "speech/Parakeet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <vector>

namespace brx::shell {

Q_LOGGING_CATEGORY(lcQuitting, "brenvix.quit")

// The chat library's last list on disk: after the child processes, whose
// turns end and save their threads as they stop, and before the state.
static QCoro::Task<> saveChats() {
    QFuture<void> written = chat::ChatLibrary::flushWrites();
    co_await written;
}

// The children stopped; then, for at most a second, until each stopped run
// has been reaped and told its reader, which takes the event loop a few
// turns, and one turn more: a chat turn cut short saves its thread there,
// before the chats are written.
static QCoro::Task<> stopChildren(Clock& clock, double seconds) {
    QCoro::Task<> stopping = chat::ChatProcesses::shared().stopAll(clock, seconds);
    co_await std::move(stopping);
    QElapsedTimer ending;
    ending.start();
    while (!chat::ChatProcesses::shared().isEmpty() && ending.elapsed() < 1000) {
        QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(2));
        co_await std::move(turn);
    }
    QCoro::Task<> readers = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(readers);
}

// Marks `landed` finished once `keyring` has answered every change handed to
// it before.
static QCoro::Task<> markLanded(SecretStore& keyring, TaskHandle landed) {
    QCoro::Task<> landing = keyring.changesLanded();
    co_await std::move(landing);
    if (landed.isRunning()) landed.markFinished();
}

// The keyring's changes handed over before, landed or given up on `seconds`
// from now, whichever comes first. A call the keyring never answers is left
// to the worker, which the process's end does not wait for.
static QCoro::Task<> letKeyringChangesLand(SecretStore& keyring, Clock& clock, QObject* context, double seconds) {
    TaskHandle landed;
    handOff(markLanded(keyring, landed), "the keyring's changes");
    if (!landed.isRunning()) co_return;
    clock.callAfter(std::max(seconds, 0.0), context, [landed]() mutable {
        if (!landed.isRunning()) return;
        qCWarning(lcQuitting) << "Brenvix: quitting: the keyring has not answered every change; ending without it";
        landed.markFinished();
    });
    co_await landed.finished();
}

Quit::Quit(AppModel& model, QObject* parent)
    : QObject(parent), clock(&Clock::system()),
      keyring(envOf(model).secrets ? envOf(model).secrets : &secretStore()), model_(model) {
    steps = {
        {"stopping the child processes",
         [this] { return stopChildren(*clock, childrenSeconds); }},
        {"shutting down speech", [] { return speech::Parakeet::shared().shutDown(); }},
        {"saving the context index", [this] { return context::flushContextIndex(model_); }},
        {"saving the chats", [] { return saveChats(); }},
        {"letting the keyring's changes land",
         [this] {
             return letKeyringChangesLand(*keyring, *clock, this,
                                          keyringSeconds - (clock->continuousNow() - startedAt_));
         }},
    };
    // Exits without the Quit event, which would come back here.
    exit = [] { QCoreApplication::exit(0); };
}

void Quit::install() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    QuitSignals::instance().quit = [self = QPointer(this)] {
        if (!self) return;
        if (!self->running_) self->childrenSeconds = std::min(self->childrenSeconds, self->signalChildrenSeconds);
        self->request();
    };
}

bool Quit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !finished_) {
        request();
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Quit::request() {
    if (running_ || finished_) return;
    running_ = true;
    startedAt_ = clock->continuousNow();
    // Marked quitting (windows closing from now on are part of the quit, not
    // the user's) and the state written now: a step that holds the main
    // thread would keep even the watchdog from running.
    willTerminate(model_);
    clock->callAfter(watchdogSeconds, this, [this] {
        if (!finished_) finish(true);
    });
    handOff(runSteps(), "quit");
}

QCoro::Task<> Quit::runSteps() {
    QPointer<Quit> self(this);
    const std::vector<Step> ordered = steps;
    for (const Step& step : ordered) {
        try {
            co_await step.run();
        } catch (const std::exception& e) {
            qCWarning(lcQuitting) << "Brenvix: quitting:" << step.name << "failed:" << e.what();
        }
        if (!self || self->finished_) co_return;
    }
    self->finish(false);
}

void Quit::finish(bool timedOut) {
    if (finished_) return;
    finished_ = true;
    if (timedOut) qCWarning(lcQuitting) << "Brenvix: quitting took longer than" << watchdogSeconds << "seconds; ending now";
    willTerminate(model_);
    // The user defaults set soon reach their file before the program ends.
    UserDefaults::waitForWrites();
    if (exit) exit();
}

} // namespace brx::shell
