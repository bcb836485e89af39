#pragma once

// A PulseAudio server of the test's own in a private session: no real sound
// device, a null output "out", sources remapped from its monitor that carry
// the device properties of a built-in, a Bluetooth and a USB microphone, and
// a pipe source "tone" that plays what the test writes into `tonePipe()`
// (32-bit float, 16 kHz, one channel). Clients of this process reach it
// through PULSE_SERVER; it ends with the object.

#include "platform/MicrophoneSources.h"
#include "tests/platform/PrivateSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <memory>

namespace brx::test {

class PrivatePulse {
public:
    qint64 serverPid() const { return server_.processId(); }
    static constexpr const char* kBuiltIn = "alsa_input.pci-0000_00_1f.3.analog-stereo";
    static constexpr const char* kBluetooth = "bluez_input.AA_BB_CC_DD_EE_FF.0";
    static constexpr const char* kUsb = "alsa_input.usb-Blue_Microphones_Yeti-00.analog-stereo";

    PrivatePulse() {
        const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulse.isEmpty() || !session_.running())
            return;
        const QString socket = session_.home() + QStringLiteral("/run/pulse-native");
        tonePipe_ = session_.home() + QStringLiteral("/run/tone");
        const auto remap = [](const char* name, const char* props) {
            return QStringLiteral("module-remap-source master=out.monitor source_name=%1 source_properties='%2'")
                .arg(QLatin1String(name), QLatin1String(props));
        };
        const QStringList args{
            QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
            QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=") + socket,
            QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=out"),
            QStringLiteral("-L"), remap(kBuiltIn, "device.bus=pci device.form_factor=internal"),
            QStringLiteral("-L"), remap(kBluetooth, "device.bus=bluetooth device.form_factor=headset"),
            QStringLiteral("-L"), remap(kUsb, "device.bus=usb"),
            QStringLiteral("-L"), QStringLiteral("module-pipe-source source_name=tone format=float32le rate=16000 "
                                                 "channels=1 file=") + tonePipe_,
        };
        server_.setChildProcessModifier([] { ::setsid(); });
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(pulse, args);
        if (!server_.waitForStarted(5000))
            return;
        saved_ = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
        for (int i = 0; i < 100 && !QFile::exists(tonePipe_); ++i)
            QThread::msleep(50);
        running_ = QFile::exists(tonePipe_) && QFile::exists(socket);
    }
    ~PrivatePulse() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished(2000);
        }
        if (saved_.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", saved_);
    }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    bool running() const { return running_; }
    QString tonePipe() const { return tonePipe_; }

    // Runs `pactl` against this server; true when it succeeded.
    bool pactl(const QStringList& args) const {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    PrivateSession session_;
    QProcess server_;
    QString tonePipe_;
    QByteArray saved_;
    bool running_ = false;
};

// This process records from the sound server now.
inline bool recordsFromHere() {
    const std::vector<RecordingStream> streams = recordingStreams().value_or(std::vector<RecordingStream>{});
    return std::ranges::any_of(streams, [](const RecordingStream& s) { return s.pid == QCoreApplication::applicationPid(); });
}

} // namespace brx::test
