#pragma once

// The built program started as a user would, in a home of its own (HOME and
// the XDG folders in a temporary folder) with its hook server on a free port,
// for tests of how it starts and quits; and what such tests put beside it: a
// session bus of their own, GNOME Keyring, and services that hold their
// calls.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>

namespace brx::test {

// A home of the test's own in a temporary folder: "home" and the XDG folders
// "data", "config", "cache", "state" and "run" (the runtime folder, 0700),
// and "bus" (0700) for a session bus beside them.
class TestHome {
  public:
    TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    bool ready() const { return ready_; }
    QString path(const char* folder) const;
    // `env` with HOME and the XDG folders here.
    QProcessEnvironment environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const;

  private:
    QTemporaryDir root_;
    bool ready_ = false;
};

// What the hook server answered a request: its status, 0 when no whole
// answer came in time, and its body.
struct HookAnswer {
    int status = 0;
    QByteArray body;
};

class StartedProgram {
  public:
    // Makes the folders and writes the hook port into the user defaults.
    StartedProgram();
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool ready() const { return ready_; }
    // Writes the user defaults of someone who has set the program up: past
    // the welcome and out of the demo's sample list, with this hook port.
    bool markSetUp() const;
    QString path(const char* folder) const { return home_.path(folder); }
    quint16 hookPort() const { return port_; }

    // The environment of a start: this one's, with the folders, the start
    // steps' log on (BRENVIX_START_STEPS) and nothing of a desktop (no
    // display, no Wayland, no session bus) unless added back.
    QProcessEnvironment environment() const;
    // Starts `program` in `env`; what it writes is gathered in output().
    bool start(const QString& program, const QProcessEnvironment& env);
    // Kills the program, if it runs, and waits for it.
    void stop();
    QProcess& process() { return *process_; }
    const QString& output() const { return output_; }

    // The hook server's answer to a request for a path it does not serve,
    // within a second; empty when none came.
    QByteArray unknownPathAnswer() const;
    // Sends `signal` to the program and waits at most `seconds` for it to
    // end: whether it did.
    bool signalAndWait(int signal, double seconds);

    // POSTs `json` to the hook server's `path` with `token` in the header an
    // agent sends, waiting at most `seconds` for the whole answer.
    HookAnswer postJson(const QString& path, const QString& token, const QByteArray& json,
                        double seconds = 1) const;
    // Claude Code's settings (~/.claude/settings.json) as an earlier run of
    // the program left them: one Brenvix hook, on this hook port, sending
    // `token`.
    bool writeClaudeHook(const QString& token) const;
    // The token those settings send now, read as Claude Code reads it (the
    // first Notification hook's header); empty when there is none.
    QString claudeHookToken() const;
    // The bytes of `name` in the data folder ($XDG_DATA_HOME/Brenvix); empty
    // when there is no such file.
    QByteArray dataFile(const QString& name) const;
    // The names in the data folder.
    QStringList dataFileNames() const;
    // The titles of widget.json's items, in order; empty when it can't be
    // read.
    QStringList widgetTitles() const;

  private:
    TestHome home_;
    bool ready_ = false;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> process_;
    QString output_;
};

// Waits, with this thread's event loop running (services the test serves
// answer on it), until `done` or `seconds` have passed: whether `done`.
bool waitWhileServing(double seconds, const std::function<bool()>& done);

// A session bus of the test's own, with no services to start, listening in
// `folder` (0700); connected to as `connectionName` by the test itself.
class TestSessionBus {
  public:
    TestSessionBus(const QString& folder, const QString& connectionName);
    ~TestSessionBus();
    TestSessionBus(const TestSessionBus&) = delete;
    TestSessionBus& operator=(const TestSessionBus&) = delete;

    // Empty when the bus did not start.
    const QString& address() const { return address_; }
    // The test's own connection to it.
    QDBusConnection& connection() { return connection_; }

  private:
    QString folder_;
    QString address_;
    QProcess daemon_;
    QDBusConnection connection_{QString()};
};

// GNOME Keyring's Secret Service, started in `env` (on its session bus, in
// its home) with its login keyring unlocked by `password` (made with it when
// there is none), as the desktop's login starts it; ended with this.
class StartedKeyring {
  public:
    StartedKeyring() = default;
    ~StartedKeyring();
    StartedKeyring(const StartedKeyring&) = delete;
    StartedKeyring& operator=(const StartedKeyring&) = delete;

    // Whether it started.
    bool start(const QProcessEnvironment& env, const QByteArray& password);
    // Stops it (SIGSTOP) as a keyring that takes its time: the bus keeps
    // the calls to it until resume() (SIGCONT). Whether it is stopped.
    bool pause();
    bool resume();

  private:
    QProcess daemon_;
    bool paused_ = false;
};

// GNOME Keyring's login collection, reached over `bus`. Locks it: whether it
// is locked then.
bool lockLoginKeyring(QDBusConnection& bus);
// Unlocks it with `password` without a prompt, as the desktop's login does
// (GNOME Keyring's own interface for that): whether it is unlocked then.
bool unlockLoginKeyring(QDBusConnection& bus, const QByteArray& password);

// A socket that takes connections (the kernel accepts them into its queue)
// and never reads or writes a byte: a session bus that hangs.
class SilentBus {
  public:
    explicit SilentBus(const QString& path);
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    // Its D-Bus address; empty when it could not listen.
    const QString& address() const { return address_; }

  private:
    int fd_ = -1;
    QString address_;
};

// A service that answers every call only after `holdMs`, and then with an
// error: a keyring whose prompt waits for a password, or with a long hold a
// service that never answers.
class HoldingService final : public QDBusVirtualObject {
  public:
    explicit HoldingService(int holdMs) : holdMs_(holdMs) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    // The calls it has held.
    int held() const { return held_.load(); }
    // Serves every path of `connection` under the names given.
    bool serve(QDBusConnection& connection, const QStringList& names);

  private:
    int holdMs_;
    std::atomic<int> held_{0};
};

} // namespace brx::test
