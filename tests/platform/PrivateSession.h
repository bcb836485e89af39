#pragma once

// A session of this test's own: a temporary home (HOME and the XDG folders
// under it) and a private session bus started in it, as dbus-run-session
// gives one; services the bus starts on demand read that home. Everything is
// put back and the bus ended when it goes.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace brx::test {

class PrivateSession {
public:
    PrivateSession() {
        const QString root = home_.path();
        for (const auto& [name, sub] : std::map<const char*, const char*>{{"HOME", ""},
                                                                          {"XDG_CONFIG_HOME", "/.config"},
                                                                          {"XDG_DATA_HOME", "/.local/share"},
                                                                          {"XDG_CACHE_HOME", "/.cache"},
                                                                          {"XDG_RUNTIME_DIR", "/run"}}) {
            saved_.emplace(name, qgetenv(name));
            QDir().mkpath(root + QLatin1String(sub));
            qputenv(name, (root + QLatin1String(sub)).toUtf8());
        }
        QFile::setPermissions(root + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
        saved_.emplace("DBUS_SESSION_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        // Settings in memory: GLib's settings client would end this program
        // with SIGTERM once the bus goes.
        saved_.emplace("GSETTINGS_BACKEND", qgetenv("GSETTINGS_BACKEND"));
        qputenv("GSETTINGS_BACKEND", "memory");
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        bus_.setProcessChannelMode(QProcess::SeparateChannels);
        // A group of its own: what the bus starts signals its group when ended.
        bus_.setChildProcessModifier([] { ::setsid(); });
        bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                            QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted(5000))
            return;
        QByteArray address;
        while (!address.contains('\n') && bus_.waitForReadyRead(5000))
            address += bus_.readAllStandardOutput();
        address = address.trimmed();
        if (!address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        running_ = !address.isEmpty();
    }
    ~PrivateSession() {
        endServicesOfTheBus();
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            if (!bus_.waitForFinished(5000))
                bus_.kill();
            bus_.waitForFinished(2000);
        }
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    PrivateSession(const PrivateSession&) = delete;
    PrivateSession& operator=(const PrivateSession&) = delete;

    // The bus runs.
    bool running() const { return running_; }
    QString home() const { return home_.path(); }

private:
    // The services the bus started outlive it: each process whose
    // environment names this bus is ended.
    void endServicesOfTheBus() {
        if (!running_)
            return;
        const QByteArray mine = "DBUS_SESSION_BUS_ADDRESS=" + qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& pid : pids) {
            bool number = false;
            const qint64 id = pid.toLongLong(&number);
            if (!number || id == QCoreApplication::applicationPid() || id == bus_.processId())
                continue;
            QFile environ(QStringLiteral("/proc/") + pid + QStringLiteral("/environ"));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mine))
                ::kill(pid_t(id), SIGTERM);
        }
    }

    QTemporaryDir home_;
    std::map<const char*, QByteArray> saved_;
    QProcess bus_;
    bool running_ = false;
};

} // namespace brx::test
