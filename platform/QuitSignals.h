#pragma once

// The ways the desktop ends the application, turned into one "ending" on the
// event loop so that the state can be written before the process goes:
// - SIGTERM (logout and `systemctl --user stop` send it), SIGINT and SIGHUP:
//   the handler only writes the signal's number into a pipe; the event loop
//   reads it, announces the ending and then quits the application;
// - the session manager's logout (the application is asked to save);
// - the event loop about to quit (the Quit command, the last window).
// `ending` may come more than once (a logout that another program cancels,
// then a quit); whoever listens must be fine with that.
// The program also has the process end by itself a short time after a quit
// signal (endProcessAfterSignal), in case the main thread is held and never
// reads the pipe, or its quit takes too long.

#include <QObject>
#include <chrono>
#include <functional>

namespace brx {

class QuitSignals : public QObject {
    Q_OBJECT

  public:
    // The one object of the process; the first call installs the signal
    // handlers and connects to the application's quit and logout.
    static QuitSignals& instance();

    // Whether the three signals are caught (false when the pipe or a handler
    // could not be set up; the default actions then stay), for tests.
    bool isCatching() const { return catching_; }

    // Quits the application after a signal (by default, the event loop's
    // quit, queued). Tests put a recorder here.
    std::function<void()> quit;

    // What the session manager's logout runs: announces the ending (the
    // application is not quit: the logout may still be cancelled).
    void sessionEnding();

    // From now on, a quit signal ends the process the signal's default way
    // `after` it came unless the process has ended by then: a thread of its
    // own waits for it, so that a main thread held in a call still quits in
    // time. What the quit had written by then is kept (every file is written
    // whole or not at all); nothing else is saved from that thread. The
    // program's own setting, not the tests' (their signals quit nothing).
    void endProcessAfterSignal(std::chrono::milliseconds after);

  signals:
    // The application is about to end; write what must be kept.
    void ending();
    // A quit signal arrived (its number), just before `ending`.
    void signalReceived(int number);

  private:
    QuitSignals();
    void readPipe();

    bool catching_ = false;
};

} // namespace brx
