// The microphone against a PulseAudio server of the test's own: which device
// is chosen (with the lid read from a logind of the test's own), and a known
// tone arriving in whole 20 ms chunks on the main thread.

#include "platform/Microphone.h"
#include "platform/MicrophoneSources.h"

#include "tests/platform/PrivatePulse.h"
#include "tests/support/Async.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDBusConnection>
#include <QDBusServer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <algorithm>
#include <QObject>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <numbers>
#include <csignal>
#include <thread>

namespace brx::microphone_test {

using test::PrivatePulse;

// Shares one sound server among the tests of this suite, made before the first and deleted after
// the last. What a test sets on the server, such as the default source, lasts into the next one,
// so each test that records sets the source it needs first.
class MicrophoneServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pulse = new PrivatePulse; }
    static void TearDownTestSuite() {
        delete pulse;
        pulse = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so the bodies can use the server
        // without asking again.
        if (!pulse->running()) {
            GTEST_SKIP() << "no private PulseAudio server could be started (pulseaudio, dbus-daemon)";
        }
    }
    // Static because the suite's set-up runs before there is a fixture object to hold it.
    static PrivatePulse* pulse;
};
PrivatePulse* MicrophoneServer::pulse = nullptr;

// The default device, the wish to avoid a headset and the lid are plain arguments here, so each
// combination can be tried without changing the server. Only the list of sources is read from it,
// once.
TEST_F(MicrophoneServer, TheDeviceFollowsTheDefaultTheBluetoothWishAndTheLid) {
    const std::optional<std::vector<SoundSource>> read = soundSources();
    ASSERT_TRUE(read);
    // Without a USB microphone, for the rows that need none.
    std::vector<SoundSource> noUsb;
    // Copies the list without the USB microphone, so that the same choice can be tried with
    // nothing wired to fall back on.
    for (const SoundSource& s : *read)
        if (s.name != QLatin1String(PrivatePulse::kUsb))
            noUsb.push_back(s);
    const QString builtIn = QLatin1String(PrivatePulse::kBuiltIn);
    const QString bluetooth = QLatin1String(PrivatePulse::kBluetooth);
    const QString usb = QLatin1String(PrivatePulse::kUsb);
    const QString own = QStringLiteral("this computer's microphone");
    const QString wired = QStringLiteral("another wired microphone");
    struct Row {
        const char* name;
        const std::vector<SoundSource>* sources;
        QString theDefault;
        bool avoids;
        bool lidClosed;
        // The device and a phrase for it. The phrase is filled only when the choice departs from
        // the default; where the default is kept, it is empty.
        InputChoice chosen;
    };
    const Row rows[] = {
        {"headset, lid open: the built-in one, USB there too", &*read, bluetooth, true, false, {builtIn, own}},
        {"headset, lid closed: USB", &*read, bluetooth, true, true, {usb, wired}},
        {"headset, lid closed, no USB: the headset", &noUsb, bluetooth, true, true, {bluetooth, {}}},
        {"headset, not avoided", &*read, bluetooth, false, false, {bluetooth, {}}},
        {"built-in, lid closed: USB", &*read, builtIn, true, true, {usb, wired}},
        {"built-in, lid closed, no USB: built-in", &noUsb, builtIn, true, true, {builtIn, {}}},
        {"built-in, lid open", &*read, builtIn, true, false, {builtIn, {}}},
        {"USB, whatever is asked", &*read, usb, true, true, {usb, {}}},
        {"the output's monitor", &*read, QStringLiteral("out.monitor"), true, false, {QStringLiteral("out.monitor"), {}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(chooseInput(*row.sources, row.theDefault, row.avoids, row.lidClosed), row.chosen) << row.name;
    // With no default named there is no choice at all, even though the list holds usable sources.
    EXPECT_FALSE(chooseInput(*read, QString(), true, false));
}

// logind's manager with its lid.
class FakeLid : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
    Q_PROPERTY(bool LidClosed MEMBER closed)

public:
    bool closed = false;
};

// The fake is served over a direct connection between two ends in this process, so the computer's
// real lid plays no part. The last reading meets a connection with no such object, and the failed
// question counts as an open lid.
TEST(LogindLid, IsReadFromLogindAndCountsAsOpenWithoutIt) {
    QDBusServer server;
    FakeLid logind;
    bool served = false;
    // Looked at when a client connects, so it must be set before readLid is called.
    bool withObject = true;
    QObject::connect(&server, &QDBusServer::newConnection, &logind, [&](const QDBusConnection& peer) {
        if (withObject)
            QDBusConnection(peer).registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                                 QDBusConnection::ExportAllProperties);
        // Set last, so that the wait in readLid ends only once the object, if there is to be one,
        // can answer.
        served = true;
    });
    ASSERT_TRUE(server.isConnected());
    const auto readLid = [&](const char* name) {
        // The flag is shared by all the readings; left true from the last one, it would let this
        // one go on before its own connection is served.
        served = false;
        QDBusConnection client = QDBusConnection::connectToPeer(server.address(), QLatin1String(name));
        EXPECT_TRUE(test::spinUntil([&] { return served; }));
        // The read blocks: the main thread's loop serves the fake meanwhile.
        auto read = std::async(std::launch::async, [client] { return lidClosed(client); });
        // Asks without waiting, so that this thread can go on running its loop. Calling get()
        // straight away would block the very thread that has to answer.
        EXPECT_TRUE(test::spinUntil([&] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        const bool closed = read.get();
        QDBusConnection::disconnectFromPeer(QLatin1String(name));
        return closed;
    };
    logind.closed = true;
    EXPECT_TRUE(readLid("lid-closed"));
    logind.closed = false;
    EXPECT_FALSE(readLid("lid-open"));
    withObject = false;
    EXPECT_FALSE(readLid("no-logind"));
}

TEST_F(MicrophoneServer, AKnownToneArrivesInWholeChunksOnTheMainThread) {
    ASSERT_TRUE(pulse->pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
    // Qt lists the tone among its inputs.
    ASSERT_TRUE(test::spinUntil([] {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        return std::ranges::any_of(inputs, [](const QAudioDevice& d) { return d.id() == "tone"; });
    }));

    // Used as cycles per second: the sine below divides by samples per second.
    constexpr double kHz = 440;
    constexpr int kSeconds = 1;
    std::vector<float> heard;
    std::vector<std::size_t> sizes;
    // Joined with and over all chunks, so a single one on another thread leaves it false.
    bool onMain = true;
    Microphone mic;
    ASSERT_FALSE(mic.start(false, [&](Microphone::Chunk chunk) {
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        sizes.push_back(chunk.samples.size());
        heard.insert(heard.end(), chunk.samples.begin(), chunk.samples.end());
    }));
    EXPECT_EQ(mic.deviceId(), "tone");

    // The tone, written as the server reads it.
    std::thread writer([path = pulse->tonePipe()] {
        // Opening a pipe for writing can wait for a reader, and writing waits while the pipe is
        // full, so this runs on a thread of its own while the main one receives the chunks.
        QFile pipe(path);
        if (!pipe.open(QIODevice::WriteOnly))
            return;
        std::vector<float> tone(Microphone::kSampleRate * kSeconds);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(0.5 * std::sin(2 * std::numbers::pi * kHz * double(i) / Microphone::kSampleRate));
        pipe.write(reinterpret_cast<const char*>(tone.data()), qint64(tone.size() * sizeof(float)));
    });
    // Half a second at 16000 samples a second, twice the stretch measured below, which leaves room
    // for silence ahead of the tone. An ASSERT would return past the join, and destroying a thread
    // that is still joinable ends the program.
    EXPECT_TRUE(test::spinUntil([&] { return heard.size() >= 8000; }, 10000));
    writer.join();
    mic.stop();

    EXPECT_TRUE(onMain);
    for (std::size_t size : sizes)
        EXPECT_EQ(size, std::size_t(Microphone::kChunkSamples));
    // The loudest stretch is the tone: its crossings of zero give its pitch.
    std::size_t first = 0;
    // Skips the silence before the tone; 0.25 is half of the tone's peak of 0.5.
    while (first < heard.size() && std::abs(heard[first]) < 0.25f)
        ++first;
    ASSERT_LT(first + 4000, heard.size());
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = first + 1; i < first + 4000; ++i) {
        // Adds one whenever two neighbouring samples differ in sign, which a sine does twice in a
        // period.
        crossings += (heard[i - 1] < 0) != (heard[i] < 0);
        peak = std::max(peak, std::abs(heard[i]));
    }
    // 4000 samples are a quarter of a second: 110 periods, 220 crossings.
    EXPECT_NEAR(crossings, 220, 6);
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(SpeechLevels, TheMeterAndTheVerdictOnARecording) {
    // The root mean square of a constant signal is the value itself, so its level in decibels is
    // known exactly.
    const auto constant = [](float value, std::size_t n) { return std::vector<float>(n, value); };
    // A square wave at full scale, and samples at 0.001 (-60 dBFS).
    std::vector<float> square(640);
    // The sign changes every 20 samples: 0 to 19 are -1, 20 to 39 are 1, and so on. Every square
    // is 1, the highest mean a full-scale signal can have.
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 20) % 2 ? 1.0f : -1.0f;
    const struct {
        const char* name;
        std::vector<float> samples;
        double level;
    } meters[] = {
        {"nothing", {}, 0},
        {"full-scale square", square, 1},
        {"-60 dBFS", constant(0.001f, 320), 0},
        {"-34 dBFS, half way", constant(float(std::pow(10.0, -34.0 / 20)), 320), 0.5},
    };
    for (const auto& row : meters)
        EXPECT_NEAR(speechLevel(row.samples), row.level, 1e-6) << row.name;

    // The loudest 30 ms window decides; a window's mean square in dB.
    const auto withWindowAt = [&](double decibels) {
        std::vector<float> recording(16000, 0.0f);
        // 480 samples are 30 ms at 16000 a second, and 4800 is a multiple of 480, so windows laid
        // end to end from the start hold the burst in one piece. Averaged over the whole
        // recording, a burst at -40 dB would come to about -55 dB and no longer count as heard.
        std::fill(recording.begin() + 4800, recording.begin() + 5280, float(std::pow(10.0, decibels / 20)));
        return recording;
    };
    // Two windows of 480 samples and a rest of 40. Were the rest divided by a full 480, the one
    // loud sample would give about -47 dB instead of -36.
    std::vector<float> shortTail(1000, 0.0f);
    shortTail.back() = 0.1f; // the last window holds 40 samples: -36 dB over its own length
    const struct {
        const char* name;
        std::vector<float> samples;
        HeardLevel::Kind kind;
        // Zero for the silent rows, since the logarithm of a zero mean square has no finite value
        // to report.
        double decibels;
    } verdicts[] = {
        {"empty", {}, HeardLevel::Kind::silent, 0},
        {"all zeros", constant(0, 16000), HeardLevel::Kind::silent, 0},
        {"loudest window at -55 dB", withWindowAt(-55), HeardLevel::Kind::quiet, -55},
        {"loudest window at -40 dB", withWindowAt(-40), HeardLevel::Kind::heard, -40},
        {"a short last window", shortTail, HeardLevel::Kind::heard, 10 * std::log10(0.01 / 40)},
    };
    for (const auto& row : verdicts) {
        const HeardLevel verdict = heardLevel(row.samples);
        EXPECT_EQ(verdict.kind, row.kind) << row.name;
        EXPECT_NEAR(verdict.decibels, row.decibels, 1e-3) << row.name;
    }
}

// Starting asks the sound server off this thread and returns at once, even
// while the server does not answer; a stop that comes first leaves the
// microphone closed for good.
TEST_F(MicrophoneServer, StartingNeverWaitsForTheServerAndAStopBeforeTheOpenKeepsItClosed) {
    // Has to come before the server is stopped, since a stopped server could not carry out the
    // command.
    ASSERT_TRUE(pulse->pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
    const pid_t server = pid_t(pulse->serverPid());
    // kill() with zero or a negative number signals whole groups of processes, zero meaning the
    // test's own.
    ASSERT_GT(server, 0);
    MicCapture capture;
    ::kill(server, SIGSTOP);
    QElapsedTimer took;
    took.start();
    capture.start(false, [](double) {});
    // Read before stop(), so that only the start is timed.
    const qint64 startMs = took.elapsed();
    const std::vector<float> early = capture.stop();
    ::kill(server, SIGCONT);
    EXPECT_LT(startMs, 200);
    EXPECT_TRUE(early.empty());
    // A capture that started late would be heard by now.
    test::spinUntil([] { return false; }, 1500);
    // The next test sees this true while its capture runs, so false here means that no stream was
    // opened after the stop.
    EXPECT_FALSE(test::recordsFromHere());
    EXPECT_TRUE(capture.stop().empty());
}

// Follows one recording by two ways out: what the listener is handed and what stop() returns must
// be the same samples. The listener joins late on purpose, so that the backlog and the live chunks
// have to meet without a seam.
TEST_F(MicrophoneServer, ACaptureKeepsEverySampleAndHandsItOnOnceInOrder) {
    ASSERT_TRUE(pulse->pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
    ASSERT_TRUE(test::spinUntil([] {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        return std::ranges::any_of(inputs, [](const QAudioDevice& d) { return d.id() == "tone"; });
    }));
    MicCapture capture;
    std::vector<double> levels;
    // Each call stands for one chunk, which is how the wait below turns the number of levels into
    // a number of samples.
    capture.start(false, [&](double level) { levels.push_back(level); });
    // A ramp, so that a gap or a repeat shows.
    constexpr int kSamples = 16000;
    std::thread writer([path = pulse->tonePipe()] {
        QFile pipe(path);
        if (!pipe.open(QIODevice::WriteOnly))
            return;
        std::vector<float> ramp(kSamples);
        // Runs from 0.1 to just under 0.9, so every sample of the ramp lies above the 0.05 that
        // marks silence at the end of the test. Each step is 0.8 / 16000, or 0.00005.
        for (int i = 0; i < kSamples; ++i)
            ramp[std::size_t(i)] = 0.1f + 0.8f * float(i) / kSamples;
        pipe.write(reinterpret_cast<const char*>(ramp.data()), qint64(ramp.size() * sizeof(float)));
    });
    // Part of the ramp is heard before anyone listens: it arrives as one
    // backlog, then each new chunk.
    ASSERT_TRUE(test::spinUntil([&] { return levels.size() * Microphone::kChunkSamples >= std::size_t(kSamples / 4); },
                                10000));
    // Asked only after levels have come in: the opening goes on after start() has returned, so an
    // earlier answer would prove nothing.
    EXPECT_FALSE(capture.startProblem());
    EXPECT_TRUE(test::recordsFromHere());
    writer.join();
    std::vector<float> listened;
    std::vector<std::size_t> pieces;
    capture.listen([&](const std::vector<float>& chunk) {
        pieces.push_back(chunk.size());
        listened.insert(listened.end(), chunk.begin(), chunk.end());
    });
    // No event loop runs between listen() and this line, so the backlog has to be handed over
    // within the call itself.
    ASSERT_FALSE(pieces.empty());
    // Levels for at least 4000 samples had come in before listening began, so the first piece must
    // hold at least as many.
    EXPECT_GE(pieces.front(), std::size_t(kSamples / 4));
    // The rest of the ramp.
    EXPECT_TRUE(test::spinUntil([&] { return listened.size() >= std::size_t(kSamples); }, 5000))
        << "the whole ramp was never heard";
    const std::vector<float> recording = capture.stop();
    // Compares everything, silence before the ramp included, so the listener has missed nothing
    // from the time before it joined.
    EXPECT_EQ(listened, recording);
    EXPECT_EQ(capture.stop(), recording) << "a second stop gives the same recording";
    EXPECT_EQ(heardLevel(recording).kind, HeardLevel::Kind::heard);
    // The ramp is in order, once.
    std::size_t first = 0;
    while (first < recording.size() && recording[first] < 0.05f)
        ++first;
    // A piece that came twice or out of order would bring a value no higher than the one before
    // it. The loop ends at the first sample back at 0.05 or below, where silence follows the ramp.
    for (std::size_t i = first + 1; i < recording.size() && recording[i] > 0.05f; ++i)
        ASSERT_GT(recording[i], recording[i - 1]) << "at " << i;
}

} // namespace brx::microphone_test

#include "MicrophoneTest.moc"
