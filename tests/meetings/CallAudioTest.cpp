#include "meetings/TrackWriter.h"
#include "platform/CallAudio.h"

#include "tests/meetings/TrackSamples.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/Files.h"
#include "tests/support/Text.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>

namespace brx::callAudioTest {
namespace {

using meetings::PCMTrack;
using test::q;

// Stereo 32-bit float at 44.1 kHz: a 440 Hz tone, `seconds` long.
QByteArray stereoTone(double seconds) {
    const int frames = int(44100 * seconds);
    QByteArray bytes(frames * 8, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const float v = float(0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / 44100.0));
        std::memcpy(bytes.data() + 8 * i, &v, 4);
        std::memcpy(bytes.data() + 8 * i + 4, &v, 4);
    }
    return bytes;
}

// The power of one frequency in 16 kHz samples (Goertzel), per sample.
double powerAt(const std::vector<float>& x, double hz) {
    const double w = 2 * std::numbers::pi * hz / 16000.0, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / double(x.size() * x.size());
}

// Plays the raw file into `sink` with pacat, its stream carrying `properties`.
bool play(const QString& file, const QString& sink, const QStringList& properties) {
    QProcess pacat;
    QStringList args{q("--playback"), q("--device=") + sink, q("--format=float32le"), q("--rate=44100"),
                     q("--channels=2"), q("--raw")};
    for (const QString& p : properties)
        args << q("--property=") + p;
    args << file;
    pacat.start(q("pacat"), args);
    return pacat.waitForFinished(20000) && pacat.exitCode() == 0;
}

template <class Pred> bool waitFor(Pred done, int ms = 5000) {
    for (int i = 0; i < ms / 20 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}

class CallAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        pulse_ = std::make_unique<test::PrivatePulse>();
        if (!pulse_->running()) GTEST_SKIP() << "no pulseaudio to run a private server";
        tone_ = dir_.filePath(q("tone.raw"));
        test::put(tone_, stereoTone(1.5));
    }
    QTemporaryDir dir_;
    std::unique_ptr<test::PrivatePulse> pulse_;
    QString tone_;
};

TEST_F(CallAudioTest, AToneIntoTheDefaultSinkReachesThemTrackAt16kHz) {
    const QString path = dir_.filePath(q("them.pcm"));
    auto track = PCMTrack::create(path);
    ASSERT_TRUE(track.has_value());
    std::shared_ptr<PCMTrack> them = *track;
    auto tap = CallAudioTap::start([them](std::span<const float> samples) { them->append(samples); });
    ASSERT_TRUE(tap.has_value()) << tap.error().toStdString();
    ASSERT_TRUE(waitFor([&] { return (*tap)->source() == q(CallAudioTap::kDefaultMonitor); }));

    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(play(tone_, q("out"), {}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    (*tap)->stop();
    them->close();

    const std::vector<float> samples = test::trackSamples(test::contents(path));
    // At least the tone at 16,000 samples a second, at most the time read.
    EXPECT_GT(double(samples.size()), 16000.0 * 1.5 * 0.95);
    EXPECT_LT(double(samples.size()), 16000.0 * (seconds + 0.6));
    // Still 440 Hz at 16 kHz: not 44.1 kHz samples taken as 16 kHz (160 Hz),
    // nor both channels taken as one (80 Hz).
    const double tone = powerAt(samples, 440);
    EXPECT_GT(tone, 0.001);
    for (double other : {80.0, 440 * 16000.0 / 44100, 1000.0})
        EXPECT_GT(tone, 100 * powerAt(samples, other)) << other;
}

TEST_F(CallAudioTest, TheTapFollowsTheCallProgramsStreamToItsSink) {
    ASSERT_TRUE(pulse_->pactl({q("load-module"), q("module-null-sink"), q("sink_name=call")}));
    std::mutex lock;
    std::vector<float> heard;
    auto tap = CallAudioTap::start([&](std::span<const float> samples) {
        std::lock_guard held(lock);
        heard.insert(heard.end(), samples.begin(), samples.end());
    });
    ASSERT_TRUE(tap.has_value()) << tap.error().toStdString();
    ASSERT_TRUE(waitFor([&] { return (*tap)->source() == q(CallAudioTap::kDefaultMonitor); }));
    // While nothing plays the timeline still runs, in silence (at most
    // 2.5 s behind the clock).
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    {
        std::lock_guard held(lock);
        EXPECT_GT(heard.size(), 16000u * 9 / 10);
        EXPECT_LT(heard.size(), 16000u * 36 / 10);
        EXPECT_TRUE(std::ranges::all_of(heard, [](float v) { return v == 0.0f; }));
    }

    // A call program plays to the second sink: the tap moves there while it
    // plays, and hears it.
    // The call plays long enough for a busy machine to move the tap and hear
    // it before the call ends and the tap moves back.
    const QString callTone = dir_.filePath(q("call-tone.raw"));
    test::put(callTone, stereoTone(4));
    std::thread call([&] { play(callTone, q("call"), {q("application.process.binary=zoom")}); });
    EXPECT_TRUE(waitFor([&] { return (*tap)->source() == q("call.monitor"); }));
    std::size_t moved = 0;
    {
        std::lock_guard held(lock);
        moved = heard.size();
    }
    call.join();
    // A half second after the move is the call's tone. (On a busy machine
    // the new source's first samples can come a little after the move, the
    // timeline running on in silence meanwhile.)
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard held(lock);
        for (std::size_t at = moved; at + 8000 <= heard.size(); at += 1600) {
            const std::vector<float> half(heard.begin() + std::ptrdiff_t(at), heard.begin() + std::ptrdiff_t(at + 8000));
            if (powerAt(half, 440) > 0.001)
                return true;
        }
        return false;
    }));
    // Another program on the second sink is not followed once the call ended.
    EXPECT_TRUE(waitFor([&] { return (*tap)->source() == q(CallAudioTap::kDefaultMonitor); }));
    std::thread music([&] { play(tone_, q("call"), {q("application.process.binary=rhythmbox")}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ((*tap)->source(), q(CallAudioTap::kDefaultMonitor));
    music.join();
    (*tap)->stop();
    (*tap)->stop();
}

TEST(CallAudio, WithoutASoundServerTheStartFailsAndSaysSo) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-native");
    auto tap = CallAudioTap::start([](std::span<const float>) {});
    if (saved.isNull()) qunsetenv("PULSE_SERVER");
    else qputenv("PULSE_SERVER", saved);
    ASSERT_FALSE(tap.has_value());
    EXPECT_EQ(tap.error(), q("couldn't reach the sound server"));
}

} // namespace
} // namespace brx::callAudioTest
