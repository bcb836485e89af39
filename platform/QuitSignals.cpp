#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace brx {

Q_LOGGING_CATEGORY(lcQuit, "brenvix.quit")

namespace {

// The pipe's ends: the handler writes into [1], the event loop reads [0].
int quitPipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Set by the handler until the event loop has read the pipe. A second signal
// meanwhile (the event loop is stuck, or not running) ends the process the
// default way, so that a hung application can still be stopped.
volatile std::sig_atomic_t quitUnread = 0;

// The watch that ends the process after a quit signal: the handler posts the
// semaphore (safe in a signal's context) with the signal's number noted.
sem_t deadlineSignal;
volatile std::sig_atomic_t deadlineArmed = 0;
volatile std::sig_atomic_t deadlineNumber = 0;

// Runs in the signal's context: only async-signal-safe calls, errno kept.
extern "C" void onQuitSignal(int number) {
    const int saved = errno;
    if (quitUnread) {
        ::signal(number, SIG_DFL);
        ::raise(number);
        errno = saved;
        return;
    }
    quitUnread = 1;
    if (deadlineArmed && !deadlineNumber) {
        deadlineNumber = number;
        ::sem_post(&deadlineSignal);
    }
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a quit that has not been read: nothing lost.
    [[maybe_unused]] const ssize_t n = ::write(quitPipe[1], &byte, 1);
    errno = saved;
}

bool openPipe() {
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        quitPipe[0] = quitPipe[1] = -1;
        return false;
    }
    return true;
}

} // namespace

QuitSignals& QuitSignals::instance() {
    // Lives until the process ends: the handlers may fire at any time.
    static QuitSignals* one = new QuitSignals;
    return *one;
}

QuitSignals::QuitSignals() {
    // Queued, so that a signal that comes before the event loop runs still
    // quits it once it does.
    quit = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    };

    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &QuitSignals::ending);
        if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
#ifndef QT_NO_SESSIONMANAGER
            connect(gui, &QGuiApplication::commitDataRequest, this,
                    [this](QSessionManager&) { sessionEnding(); });
#endif
        }
    }

    if (!openPipe()) {
        qCWarning(lcQuit) << "Brenvix: quit signals are not caught: no pipe";
        return;
    }
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    catching_ = true;
    for (int number : kSignals)
        if (::sigaction(number, &action, nullptr) != 0) {
            qCWarning(lcQuit) << "Brenvix: quit signal" << number << "is not caught";
            catching_ = false;
        }
}

void QuitSignals::endProcessAfterSignal(std::chrono::milliseconds after) {
    if (deadlineArmed || ::sem_init(&deadlineSignal, 0, 0) != 0) return;
    // Detached: it ends with the process, or ends the process.
    std::thread([after] {
        while (::sem_wait(&deadlineSignal) != 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(after);
        const int number = deadlineNumber;
        static const char said[] = "Brenvix: the quit signal was not acted on in time; ending now\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, said, sizeof said - 1);
        ::signal(number, SIG_DFL);
        ::raise(number);
    }).detach();
    deadlineArmed = 1;
}

void QuitSignals::sessionEnding() {
    emit ending();
}

void QuitSignals::readPipe() {
    int last = 0;
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(quitPipe[0], bytes, sizeof bytes);
        if (n <= 0) break;
        last = bytes[n - 1];
    }
    quitUnread = 0;
    if (last == 0) return;
    emit signalReceived(last);
    // The state is written before the quit: a loop that is not running (a
    // signal during start-up) would not announce the quit at all.
    emit ending();
    if (quit) quit();
}

} // namespace brx
