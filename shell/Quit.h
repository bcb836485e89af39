#pragma once

// Quitting the application: one ordered quit whatever asked for it (the tray
// menu's Quit, Ctrl+Q, the last window closing, SIGTERM, SIGINT or SIGHUP,
// the session's logout). In order, each step awaited before the next:
// 1. the chat and agent child processes stop, killed after 2 seconds;
// 2. the speech engine shuts down;
// 3. the context index is saved at once (its delayed save cancelled);
// 4. the chats' list is written;
// 5. the keyring's writes and removals handed to it before land (a key
//    pasted just before the quit), until keyringSeconds after the quit
//    began: a keyring held by its prompt keeps nothing from ending;
// then the state is written again (whatever the steps changed) and the
// application exits. The state is also written as the quit starts, and a
// watchdog ends the quit after 10 seconds, so that a step that never ends
// cannot keep the state from being written. A quit signal's quit must end
// within two seconds (the process ends then in any case): its children have
// signalChildrenSeconds.

#include <QObject>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class Clock;
class SecretStore;
} // namespace brx

namespace brx::shell {

class Quit : public QObject {
    Q_OBJECT

  public:
    struct Step {
        const char* name;
        std::function<QCoro::Task<>()> run;
    };

    // The quit of `model` with the steps above, on the system clock.
    explicit Quit(AppModel& model, QObject* parent = nullptr);

    // The steps, in order (tests put their own).
    std::vector<Step> steps;
    // The clock of the watchdog and of the children's grace time.
    Clock* clock;
    double childrenSeconds = 2;
    double signalChildrenSeconds = 0.8;
    double watchdogSeconds = 10;
    // How long after the quit began the keyring's changes may still land.
    double keyringSeconds = 1;
    // The keyring whose changes land (the model's).
    SecretStore* keyring;
    // Ends the process's event loop once the state is written (tests put a
    // recorder here).
    std::function<void()> exit;

    // Routes every way of quitting here: the application's quit (its Quit
    // event, which the last window closing and the session's end also send)
    // and the quit signals.
    void install();

    // Starts the quit; a quit already under way goes on alone.
    void request();
    bool isRunning() const { return running_; }
    bool isFinished() const { return finished_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QCoro::Task<> runSteps();
    void finish(bool timedOut);

    AppModel& model_;
    double startedAt_ = 0; // on the clock's continuous time
    bool running_ = false;
    bool finished_ = false;
};

} // namespace brx::shell
