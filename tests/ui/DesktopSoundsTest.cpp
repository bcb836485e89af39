/*
 * Plays the cues through real QSoundEffect objects into a private PulseAudio server, and checks
 * the bytes of a generated wave file. The fixture starts the server once and keeps it in a static
 * pointer, which a global test environment deletes at the end. Starting the server points
 * PULSE_SERVER at its socket, so this has to happen before anything in the process connects to
 * audio. The tests that play sounds are skipped when no server runs; the wave file test needs
 * none.
 */
#include "platform/DesktopSounds.h"
#include "ui/Sounds.h"
#include "tests/support/Async.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

// The suite's fixture takes the class's name: the tests name the class in full.
namespace brx::sounds_test {

// A sound server of the tests' own with one null sink: the sounds really
// play, and nobody hears them. The audio library keeps the first server it
// reached for the rest of the process, so one server serves every test here
// until the test program ends (also when the tests run again).
class NullSinkServer {
  public:
    // Every early return leaves running_ false, which needServer() turns into a skip. The
    // process's own PULSE_SERVER changes only once the socket is there.
    NullSinkServer() {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (exe.isEmpty() || !dir_.isValid())
            return;
        const QString socket = dir_.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH"})
            env.insert(QString::fromLatin1(name), dir_.path());
        server_.setProcessEnvironment(env);
        // With -n the default startup script is not read, so only the modules given by -L are
        // loaded. Staying in the foreground keeps the server a child that terminate() can reach,
        // and the idle time of -1 stops it from quitting while no client is connected.
        server_.start(exe, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                            QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                            QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
                            QStringLiteral("module-native-protocol-unix socket=") + socket, QStringLiteral("-L"),
                            QStringLiteral("module-null-sink")});
        if (!server_.waitForStarted())
            return;
        // A started process does not yet listen: the socket appears when the protocol module has
        // loaded. The wait can run out, hence the second look at the file.
        test::spinUntil([&] { return QFile::exists(socket); });
        if (QFile::exists(socket)) {
            saved_ = qgetenv("PULSE_SERVER");
            qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
            running_ = true;
        }
    }
    ~NullSinkServer() {
        server_.terminate();
        server_.waitForFinished(3000);
        // Only a constructor that got as far as setting PULSE_SERVER has something to put back. A
        // null saved_ means the variable was not set before, which differs from set but empty.
        if (!running_)
            return;
        if (saved_.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", saved_);
    }
    bool running() const { return running_; }

  private:
    // Declared before server_ and so destroyed after it: the folder with the socket outlives the
    // process that uses it.
    QTemporaryDir dir_;
    QProcess server_;
    QByteArray saved_;
    bool running_ = false;
};

class DesktopSounds : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        if (!server)
            server = new NullSinkServer;
    }
    // GTEST_SKIP returns from this function only, so a test that calls it must check IsSkipped()
    // and return by itself.
    void needServer() const {
        if (!server->running())
            GTEST_SKIP() << "no pulseaudio (scripts/install-deps installs it)";
    }
    static NullSinkServer* server;
};
NullSinkServer* DesktopSounds::server = nullptr;

// Ends the server with the test program, while the application still runs.
struct NullSinkServerEnd : ::testing::Environment {
    void TearDown() override {
        delete DesktopSounds::server;
        DesktopSounds::server = nullptr;
    }
};
// The constant exists for its initialiser, which registers the environment before main runs.
// GoogleTest owns the object from then on, so nothing here deletes it.
[[maybe_unused]] const ::testing::Environment* const nullSinkServerEnd =
    ::testing::AddGlobalTestEnvironment(new NullSinkServerEnd);

TEST_F(DesktopSounds, EveryCueIsAWaveFileThatPlaysIntoTheNullSink) {
    needServer();
    if (IsSkipped())
        return;
    brx::DesktopSounds sounds(soundWave);
    QStringList names{QStringLiteral("send"), QStringLiteral("brenvix")};
    for (int step = 0; step <= 9; ++step)
        names.append(QStringLiteral("tok-%1").arg(step));
    for (const QString& name : names) {
        ASSERT_TRUE(sounds.load(name)) << name.toStdString();
        QSoundEffect* effect = sounds.effect(name);
        // Loading is asynchronous. An error also ends the wait, so a wave that cannot be decoded
        // fails at the next line without using up the time limit.
        test::spinUntil([&] { return effect->status() != QSoundEffect::Loading && effect->status() != QSoundEffect::Null; });
        EXPECT_EQ(effect->status(), QSoundEffect::Ready) << name.toStdString();
    }
    EXPECT_FALSE(sounds.load(QStringLiteral("tok-10")));
    EXPECT_FALSE(sounds.load(QStringLiteral("chime")));
    // load() does not depend on this setting, but play() stays silent when the desktop has event
    // sounds off, so playing is checked only when they are on.
    if (sounds.eventSoundsOn()) {
        sounds.play(QStringLiteral("tok-4"));
        EXPECT_TRUE(test::spinUntil([&] { return sounds.effect(QStringLiteral("tok-4"))->isPlaying(); }));
    }
}

TEST_F(DesktopSounds, EventSoundsOffSilencesEveryCue) {
    needServer();
    if (IsSkipped())
        return;
    // The sink reads this flag through a reference each time it asks, so changing it below takes
    // effect without a new sink.
    bool eventSounds = false;
    auto owned = std::make_unique<brx::DesktopSounds>(soundWave, [&] { return eventSounds; });
    // Sounds takes ownership of the sink; this plain pointer stays usable until setSink(nullptr)
    // at the end.
    brx::DesktopSounds* sounds = owned.get();
    Sounds::shared().setSink(std::move(owned));
    const auto ready = [&](const QString& name) {
        QSoundEffect* effect = sounds->effect(name);
        return effect && effect->status() == QSoundEffect::Ready;
    };
    const auto playing = [&] {
        for (const QString& name : {QStringLiteral("send"), QStringLiteral("tok-0"), QStringLiteral("brenvix"),
                                    QStringLiteral("tok-5"), QStringLiteral("tok-3")})
            if (sounds->effect(name) && sounds->effect(name)->isPlaying())
                return true;
        return false;
    };
    const std::vector<Sounds::Cue> cues{Sounds::Cue::send, Sounds::Cue::tick, Sounds::Cue::allClear,
                                        Sounds::Cue::listenStart, Sounds::Cue::listenStop};
    // Ready every sound first, so that silence is the setting's doing.
    for (const char* name : {"send", "tok-0", "brenvix", "tok-5", "tok-3"}) {
        ASSERT_TRUE(Sounds::shared().soundID(QString::fromLatin1(name)));
        EXPECT_TRUE(test::spinUntil([&] { return ready(QString::fromLatin1(name)); })) << name;
    }
    for (const Sounds::Cue cue : cues)
        Sounds::shared().play(cue, Timestamp{0});
    // A check for silence has to wait out its whole limit, so that limit is kept short.
    EXPECT_FALSE(test::spinUntil(playing, 400));

    // Turned back on, the next cue is heard.
    eventSounds = true;
    Sounds::shared().play(Sounds::Cue::listenStart, Timestamp{1});
    EXPECT_TRUE(test::spinUntil(playing));
    // The shared Sounds outlives this test, while the sink's callback refers to the local flag, so
    // the sink must go before the test returns.
    Sounds::shared().setSink(nullptr);
}

TEST_F(DesktopSounds, WaveFilesAreMono16BitPcm) {
    const QByteArray wave = waveFile({0.0f, 1.0f, -2.0f}, 8000);
    // A 44-byte header, then three samples of two bytes each.
    ASSERT_EQ(wave.size(), 44 + 6);
    EXPECT_TRUE(wave.startsWith("RIFF"));
    EXPECT_EQ(wave.mid(8, 8), QByteArray("WAVEfmt "));
    // The RIFF size leaves out the eight bytes up to and including its own field: 50 - 8 = 42.
    EXPECT_EQ(qFromLittleEndian<quint32>(wave.constData() + 4), 36u + 6);
    EXPECT_EQ(qFromLittleEndian<quint32>(wave.constData() + 24), 8000u);
    // Sample n starts at byte 44 + 2n, so 1.0 lies at 46 and -2.0 at 48.
    EXPECT_EQ(qFromLittleEndian<qint16>(wave.constData() + 46), 32767);
    EXPECT_EQ(qFromLittleEndian<qint16>(wave.constData() + 48), -32767); // clipped
}

} // namespace brx::sounds_test
