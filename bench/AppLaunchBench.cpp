// What the user waits on when the program starts, and what it costs once it
// stands still: the time from exec to the first frame on screen (the first
// X damage of the window, which a mapped but still blank window has not
// had), and to the map, for the program and for a bare Qt Quick app
// (BareQuickApp.cpp) started in the same rounds, and the processor time of
// each, second by second, over the first seconds after its first frame.
//
// The program starts in three homes: a fresh one (the welcome window), one
// past the first run in demo mode (the main window with the sample day), and
// one holding a year of mail (5,000 cards, one in twenty open, saved through
// the model and the sealed state file; with --settled also started once, so
// that it holds the history such a list leaves). Every start gets a copy of
// its home. With --warm every home, the bare app's too, is started once
// before the rounds, so that each start finds the caches a second start
// has (Mesa's compiled shaders, Qt's pipeline and QML caches): a user past
// the first run always starts that way; only the very first start compiles
// every shader its first frame draws.
// The benchmark runs an X server of its own (Xvfb, without a GPU) and draws
// with Mesa's software OpenGL (what Qt Quick uses on a computer without a
// GPU), or with Qt Quick's software renderer (--renderer software).
//
// It needs a session bus with an unlocked keyring (the sealed state's key):
//   tests/run-with-keyring.sh build/bench/bench_AppLaunchBench
//       [--rounds 7] [--idle 32] [--renderer gl|software] [--only welcome,sample,cards]
//       [--before PROGRAM]   (another build of the program, started beside it)
//       [--settled]          (the year of mail started once before the rounds)
//       [--warm]             (every home started once before the rounds)
//       [--homes FOLDER]     (the homes made there and kept, or taken from
//                            there when a run before made them: to start
//                            the program by hand in one, e.g. under a profiler)
// The year of mail is sealed with a key the keyring of that run holds: a kept
// home serves only within the same keyring session (run the benchmark and
// the program started by hand under one run-with-keyring.sh); started under
// another, the program finds the state damaged, sets it aside and shows an
// empty list.

#include "bench/Median.h"
#include "bench/UserSizedState.h"
#include "foundation/Timestamp.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

extern char** environ;

namespace brx {
namespace {

using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- Child processes

// A started process, ended (killed) when it goes.
struct Child {
    pid_t pid = -1;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& other) noexcept : pid(std::exchange(other.pid, -1)) {}
    Child& operator=(Child&& other) noexcept {
        if (this != &other) {
            end();
            pid = std::exchange(other.pid, -1);
        }
        return *this;
    }
    ~Child() { end(); }
    void end() {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
};

// Starts `program` with `args` and the environment `env` (NAME=value), which
// also dies when this process does.
Child start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

// The processor time a process has used so far (all its threads), in
// seconds; none once it is gone.
std::optional<double> processorSeconds(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    static const double ticks = double(::sysconf(_SC_CLK_TCK));
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / ticks;
}

// The processor time of each live thread of a process, in milliseconds, to
// the nanosecond (the scheduler's own count), summed by the threads' names.
std::map<std::string, double> threadsProcessorMs(pid_t pid) {
    std::map<std::string, double> ms;
    QDirIterator it(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString task = it.next();
        QFile stat(task + QStringLiteral("/schedstat"));
        QFile comm(task + QStringLiteral("/comm"));
        if (stat.open(QIODevice::ReadOnly) && comm.open(QIODevice::ReadOnly))
            ms[comm.readAll().trimmed().toStdString()] += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return ms;
}

// ---- The X server

struct XServer {
    Child server;
    std::string display;
    xcb_connection_t* connection = nullptr;
    xcb_atom_t pidAtom = XCB_NONE;
    // The DAMAGE extension: its request code and its first event's.
    uint8_t damageRequest = 0;
    uint8_t damageEvent = 0;
    // The top-level windows seen since the last drain: when each mapped and
    // when it was first drawn into.
    std::map<xcb_window_t, Steady::time_point> mappedAt;
    std::map<xcb_window_t, Steady::time_point> drawnAt;

    ~XServer() {
        if (connection)
            xcb_disconnect(connection);
    }

    // Starts Xvfb on a free display and watches its top-level windows.
    bool open() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        server = start("/usr/bin/Xvfb",
                       {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                        "-noreset"},
                       env);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        pollfd wait{fds[0], POLLIN, 0};
        while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return false;
        display = ":" + number;
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom)
            pidAtom = atom->atom;
        std::free(atom);
        if (!openDamage())
            return false;
        xcb_flush(connection);
        return true;
    }

    // Asks for the DAMAGE extension (version 1.1), whose first report on a
    // window is its first frame.
    bool openDamage() {
        const char name[] = "DAMAGE";
        xcb_query_extension_reply_t* ext = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
        const bool present = ext && ext->present;
        if (present) {
            damageRequest = ext->major_opcode;
            damageEvent = ext->first_event;
        }
        std::free(ext);
        if (!present)
            return false;
        // QueryVersion: the server then knows what this client reads.
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t majorVersion, minorVersion;
        } query{damageRequest, 0, 0, 1, 1};
        iovec parts[3];
        parts[2] = {&query, sizeof query};
        const xcb_protocol_request_t request{1, nullptr, damageRequest, 0};
        const unsigned sequence = xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &request);
        xcb_generic_error_t* error = nullptr;
        void* reply = xcb_wait_for_reply(connection, sequence, &error);
        const bool answered = reply && !error;
        std::free(reply);
        std::free(error);
        return answered;
    }

    // One report when the window is first drawn into (until subtracted,
    // which this never does).
    void watchDrawing(xcb_window_t window) {
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t damage, drawable;
            uint8_t level, pad1;
            uint16_t pad2;
        } create{damageRequest, 1, 0, xcb_generate_id(connection), window, 3 /* NonEmpty */, 0, 0};
        iovec parts[3];
        parts[2] = {&create, sizeof create};
        const xcb_protocol_request_t request{1, nullptr, damageRequest, 1};
        xcb_send_request(connection, 0, parts + 2, &request);
        xcb_flush(connection);
    }

    std::optional<uint32_t> windowPid(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<uint32_t> pid;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    // Reads the events that came: a window created is watched for its
    // first drawing, maps and first drawings are noted with their time.
    void pump() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Steady::time_point at = Steady::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                watchDrawing(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
            } else if (type == XCB_MAP_NOTIFY) {
                mappedAt.try_emplace(reinterpret_cast<xcb_map_notify_event_t*>(event)->window, at);
            } else if (type == damageEvent) {
                // DamageNotify: type, level, sequence, then the drawable.
                uint32_t drawable = 0;
                std::memcpy(&drawable, reinterpret_cast<const char*>(event) + 4, sizeof drawable);
                drawnAt.try_emplace(drawable, at);
            }
            std::free(event);
        }
    }

    struct Shown {
        Steady::time_point mapped;
        Steady::time_point drawn;
    };

    // Waits until a window of `pid` maps and is first drawn into, for
    // `seconds` at most; when each came.
    std::optional<Shown> waitForFirstFrame(pid_t pid, double seconds) {
        const Steady::time_point until = Steady::now() + std::chrono::milliseconds(qint64(seconds * 1000));
        std::optional<xcb_window_t> ours;
        while (Steady::now() < until) {
            pump();
            if (!ours)
                for (const auto& [window, at] : mappedAt)
                    if (windowPid(window) == uint32_t(pid)) {
                        ours = window;
                        break;
                    }
            if (ours)
                if (const auto drawn = drawnAt.find(*ours); drawn != drawnAt.end())
                    return Shown{mappedAt[*ours], drawn->second};
            if (xcb_connection_has_error(connection))
                return std::nullopt;
            pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&ready, 1, 5);
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return std::nullopt; // it ended without a window
        }
        return std::nullopt;
    }

    // Drops the events of windows that came and went.
    void drain() {
        pump();
        mappedAt.clear();
        drawnAt.clear();
    }
};

// ---- Homes

// The folders of a home as the program finds them.
QStringList homeFolders() {
    return {QStringLiteral("home"), QStringLiteral("data"), QStringLiteral("config"), QStringLiteral("cache"),
            QStringLiteral("state"), QStringLiteral("run")};
}

bool makeHome(const QString& root) {
    for (const QString& folder : homeFolders())
        if (!QDir().mkpath(root + u'/' + folder))
            return false;
    return QFile::setPermissions(root + QStringLiteral("/run"),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Copies the tree `from` into `to`, keeping the files' modes.
bool copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QFile::setPermissions(to, QFileInfo(from).permissions());
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + path.mid(from.size());
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
            QFile::setPermissions(target, info.permissions());
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

bool writeSettings(const QString& root, bool onboarded, bool demo) {
    UserDefaults defaults(root + QStringLiteral("/config/Brenvix/defaults.json"));
    Preferences prefs;
    prefs.hasOnboarded = onboarded;
    prefs.demoMode = demo;
    return prefs.save(defaults);
}

// ---- What is started

struct Start {
    std::string name;    // for --only and the report
    std::string label;   // what the report calls it
    std::string program; // what is started
    QString home;        // the home copied for each start
};

struct Options {
    int rounds = 7;
    double idle = 32;
    bool softwareRenderer = false;
    QStringList only;
    // Another build of the program, started in the same homes beside this one.
    std::string before;
    // The year of mail started once before the rounds (a home past its
    // first start, with the history its closed cards leave).
    bool settled = false;
    // Every home started once before the rounds: the caches of a second start.
    bool warm = false;
    // Where the homes are made and kept; empty: a temporary folder.
    QString homes;
};

std::vector<std::string> childEnvironment(const XServer& x, const Options& options, const QString& home) {
    std::vector<std::string> env;
    const auto ours = [](const char* e) {
        for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_STATE_HOME=",
                                 "XDG_RUNTIME_DIR=", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                 "QT_QUICK_BACKEND=", "LIBGL_ALWAYS_SOFTWARE="})
            if (std::strncmp(e, name, std::strlen(name)) == 0)
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!ours(*e))
            env.emplace_back(*e);
    {
        const std::string h = home.toStdString();
        env.push_back("HOME=" + h + "/home");
        env.push_back("XDG_DATA_HOME=" + h + "/data");
        env.push_back("XDG_CONFIG_HOME=" + h + "/config");
        env.push_back("XDG_CACHE_HOME=" + h + "/cache");
        env.push_back("XDG_STATE_HOME=" + h + "/state");
        env.push_back("XDG_RUNTIME_DIR=" + h + "/run");
    }
    env.push_back("DISPLAY=" + x.display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back(options.softwareRenderer ? "QT_QUICK_BACKEND=software" : "LIBGL_ALWAYS_SOFTWARE=1");
    return env;
}

struct Started {
    Child child;
    std::optional<double> mapMs;   // exec to the first window mapped
    std::optional<double> frameMs; // exec to that window's first frame
    double cpuMs = 0;              // the processor time its live threads took to the frame
    double allCpuMs = 0;           // with those that ended, to the kernel's tick
    std::map<std::string, double> threadMs; // that time by its threads' names
    Steady::time_point drawnAt{};
};

Started launch(XServer& x, const Options& options, const Start& what, const QString& scratch, int round) {
    const QString home = scratch + QStringLiteral("/%1-%2").arg(QString::fromStdString(what.name)).arg(round);
    if (!copyTree(what.home, home)) {
        std::fprintf(stderr, "could not copy the home of %s\n", what.label.c_str());
        return {};
    }
    const std::vector<std::string> env = childEnvironment(x, options, home);
    x.drain();
    Started started;
    const Steady::time_point exec = Steady::now();
    started.child = start(what.program, {}, env);
    if (const std::optional<XServer::Shown> shown = x.waitForFirstFrame(started.child.pid, 30)) {
        started.threadMs = threadsProcessorMs(started.child.pid);
        const std::optional<double> all = processorSeconds(started.child.pid);
        for (const auto& [name, ms] : started.threadMs)
            started.cpuMs += ms;
        // Threads that have ended (loading ahead) count only in the
        // process's own total, which is to the kernel's tick.
        if (all) {
            started.allCpuMs = std::max(started.cpuMs, *all * 1000);
            started.threadMs["(ended threads, to 10 ms)"] = started.allCpuMs - started.cpuMs;
        }
        started.mapMs = msSince(exec, shown->mapped);
        started.frameMs = msSince(exec, shown->drawn);
        started.drawnAt = shown->drawn;
    }
    return started;
}

// Starts the program once in the home `what` itself and quits it the way a
// user's logout does (SIGTERM, the ordered quit) once its window has shown
// and its first writes are done: the home is then one past its first start,
// with the history a year of closed cards leaves and the caches its first
// frame wrote. Whether it ended cleanly; the bare app has no ordered quit,
// so of it only its first frame is asked.
bool settle(XServer& x, const Options& options, const Start& what) {
    const std::vector<std::string> env = childEnvironment(x, options, what.home);
    x.drain();
    Started started;
    started.child = start(what.program, {}, env);
    if (!x.waitForFirstFrame(started.child.pid, 30))
        return false;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ::kill(started.child.pid, SIGTERM);
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        if (::waitpid(started.child.pid, &status, WNOHANG) == started.child.pid) {
            started.child.pid = -1;
            return what.name == "bare" || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false; // still running: ended when `started` goes
}

// Samples the child's processor time once a second after its first frame.
std::vector<double> idleShares(pid_t pid, double seconds, Steady::time_point drawnAt) {
    std::vector<double> shares;
    std::optional<double> before = processorSeconds(pid);
    Steady::time_point last = drawnAt;
    for (int s = 1; s <= int(seconds); ++s) {
        const Steady::time_point next = drawnAt + std::chrono::seconds(s);
        std::this_thread::sleep_until(next);
        const std::optional<double> now = processorSeconds(pid);
        const Steady::time_point at = Steady::now();
        if (!now || !before)
            break;
        shares.push_back(100 * (*now - *before) / (msSince(last, at) / 1000));
        before = now;
        last = at;
    }
    return shares;
}

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    using namespace brx;
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--rounds")) {
            options.rounds = std::max(1, next.toInt());
            ++i;
        } else if (a == QLatin1String("--idle")) {
            options.idle = std::max(0, next.toInt());
            ++i;
        } else if (a == QLatin1String("--renderer")) {
            options.softwareRenderer = next == QLatin1String("software");
            ++i;
        } else if (a == QLatin1String("--before")) {
            options.before = next.toStdString();
            ++i;
        } else if (a == QLatin1String("--homes")) {
            options.homes = next;
            ++i;
        } else if (a == QLatin1String("--settled")) {
            options.settled = true;
        } else if (a == QLatin1String("--warm")) {
            options.warm = true;
        } else if (a == QLatin1String("--only")) {
            options.only = next.split(u',');
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: bench_AppLaunchBench [--rounds N] [--idle SECONDS] [--renderer gl|software] "
                         "[--only welcome,sample,cards] [--before PROGRAM] [--settled] [--warm] [--homes FOLDER]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "no session bus: run it under tests/run-with-keyring.sh\n");
        return 1;
    }

    QTemporaryDir scratch;
    const QString templates = options.homes.isEmpty() ? scratch.path() + QStringLiteral("/homes") : options.homes;
    // The homes, and what starts in them.
    const std::vector<std::pair<std::string, std::string>> homes{{"welcome", "welcome window, fresh home"},
                                                                 {"sample", "main window, sample day"},
                                                                 {"cards", "main window, 5,000 cards"}};
    std::vector<Start> starts{{"bare", "bare Qt Quick app", BRENVIX_BARE_APP, templates + QStringLiteral("/bare")}};
    for (const auto& [name, label] : homes) {
        if (!options.only.isEmpty() && !options.only.contains(QString::fromStdString(name)))
            continue;
        const QString home = templates + u'/' + QString::fromStdString(name);
        starts.push_back({name, label, BRENVIX_PROGRAM, home});
        if (!options.before.empty())
            starts.push_back({name + "-before", label + " (before)", options.before, home});
    }
    for (const Start& s : starts) {
        if (QFileInfo::exists(s.home))
            continue;
        const bool onboarded = s.name != "bare" && !s.name.starts_with("welcome");
        const bool demo = !s.name.starts_with("cards");
        if (!makeHome(s.home) || (onboarded && !writeSettings(s.home, onboarded, demo))) {
            std::fprintf(stderr, "could not make the home of %s\n", s.label.c_str());
            return 1;
        }
        if (s.name == "cards") {
            const qsizetype saved = bench::saveUserSized(s.home + QStringLiteral("/data/Brenvix"), bench::kYearOfMail,
                                                         Timestamp::now());
            if (saved != bench::kYearOfMail.cards) {
                std::fprintf(stderr, "the saved state holds %lld cards\n", static_cast<long long>(saved));
                return 1;
            }
        }
    }

    XServer x;
    if (!x.open()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    std::printf("X server %s, %s\n", x.display.c_str(),
                options.softwareRenderer ? "Qt Quick's software renderer" : "software OpenGL (llvmpipe)");
    // With --settled, the year of mail is a home started before: its first
    // start records the closed cards in the history, which every later
    // start reads.
    // With --warm, every start is made once in its home: a build started
    // beside (--before) in the same home finds its own caches too.
    for (const Start& s : starts) {
        const bool once = options.settled && s.name == "cards";
        if ((once || options.warm) && !settle(x, options, s)) {
            std::fprintf(stderr, "the first start in the home of %s did not end cleanly\n", s.label.c_str());
            return 1;
        }
    }
    if (options.warm)
        std::printf("every home started once before: the caches of a second start\n");

    // Start-up: every start once a round, in turn, so that they share the
    // machine's load.
    std::map<std::string, std::vector<double>> frames;
    std::map<std::string, std::vector<double>> maps;
    std::map<std::string, std::vector<double>> cpu;
    std::map<std::string, std::vector<double>> allCpu;
    std::map<std::string, std::map<std::string, std::vector<double>>> threads;
    for (int round = 0; round < options.rounds; ++round) {
        for (const Start& s : starts) {
            Started started = launch(x, options, s, scratch.path(), round);
            if (!started.frameMs) {
                std::fprintf(stderr, "%s: no window drawn within 30 s\n", s.label.c_str());
                return 1;
            }
            frames[s.name].push_back(*started.frameMs);
            maps[s.name].push_back(*started.mapMs);
            cpu[s.name].push_back(started.cpuMs);
            allCpu[s.name].push_back(started.allCpuMs);
            for (const auto& [name, ms] : started.threadMs)
                threads[s.name][name].push_back(ms);
        }
    }
    // The processor time beside the wall time: on a loaded machine the wall
    // time grows with the work done, as the process waits for a core.
    const auto report = [&](const char* what, std::map<std::string, std::vector<double>>& times, bool withCpu) {
        const double bare = bench::median(times["bare"]);
        const double bareCpu = bench::median(cpu["bare"]);
        const double bareAllCpu = bench::median(allCpu["bare"]);
        std::printf("\nexec to %s, %d rounds (median, min-max%s):\n", what, options.rounds,
                    withCpu ? "; processor time meanwhile: the live threads', and the whole process's" : "");
        for (const Start& s : starts) {
            const std::vector<double>& t = times[s.name];
            std::printf("  %-37s %7.1f ms (%.1f-%.1f)  %.2fx the bare app", s.label.c_str(), bench::median(t),
                        *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()),
                        bench::median(t) / bare);
            if (withCpu)
                std::printf("; processor %6.1f ms, %.2fx; with ended threads %4.0f ms, %.2fx",
                            bench::median(cpu[s.name]), bench::median(cpu[s.name]) / bareCpu,
                            bench::median(allCpu[s.name]), bench::median(allCpu[s.name]) / bareAllCpu);
            std::printf("\n");
        }
    };
    report("the first frame on screen (the window's first X damage)", frames, true);
    report("the first window mapped", maps, false);
    std::printf("\nthe processor time to the first frame by thread (median ms; 5 ms and more):\n");
    for (const Start& s : starts) {
        std::vector<std::pair<double, std::string>> named;
        for (auto& [name, ms] : threads[s.name]) {
            // A thread missing from a round counts 0 there.
            ms.resize(std::size_t(options.rounds), 0.0);
            if (const double m = bench::median(ms); m >= 5)
                named.emplace_back(m, name);
        }
        std::ranges::sort(named, std::greater{});
        std::printf("  %-37s", s.label.c_str());
        for (const auto& [ms, name] : named)
            std::printf(" %s %.0f;", name.c_str(), ms);
        std::printf("\n");
    }

    // At rest: each start once more, its processor time second by second.
    if (options.idle >= 1) {
        std::printf("\nprocessor time after the first frame (%% of one core, second by second):\n");
        for (const Start& s : starts) {
            Started started = launch(x, options, s, scratch.path(), options.rounds);
            if (!started.frameMs)
                return 1;
            const std::vector<double> shares = brx::idleShares(started.child.pid, options.idle, started.drawnAt);
            std::printf("  %-37s", s.label.c_str());
            for (double share : shares)
                std::printf(" %.0f", share);
            double sum = 0;
            int counted = 0;
            for (std::size_t i = 2; i < shares.size(); ++i, ++counted)
                sum += shares[i];
            std::printf("\n  %-37s average from 2 s: %.2f %% of one core\n", "", counted ? sum / counted : 0.0);
        }
    }
    return 0;
}
