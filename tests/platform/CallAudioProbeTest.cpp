// The call watch: which programs count as call programs, how polls over time
// begin and end a call, and the probe against a PulseAudio server of the
// test's own, with a recording stream of another program and of this one.

#include "platform/CallAudioProbe.h"
#include "platform/MicrophoneSources.h"

#include "tests/platform/PrivatePulse.h"
#include "tests/support/Async.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <pulse/context.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace brx::call_audio_probe_test {

TEST(CallApps, MatchExactlyOrFollowedByADottedPart) {
    const std::pair<const char*, bool> rows[] = {
        {"us.zoom.xos", true},
        {"us.zoom.xos.ZoomAudioDevice", true},
        {"us.zoom.xosx", false},
        {"com.microsoft.teams2", true},
        {"com.microsoft.teams2.helper", true},
        {"US.ZOOM.XOS", false},
        {"firefox-esr", true},
        {"chrome", true},
        {"org.mozilla.firefox", true},
        {"pacat", false},
        {"", false},
    };
    for (const auto& [id, call] : rows)
        EXPECT_EQ(CallWatch::isCallApp(QLatin1String(id)), call) << id;
    EXPECT_EQ(CallWatch::callApps().front(), QStringLiteral("us.zoom.xos"));
    EXPECT_EQ(CallWatch::callApps().at(13), QStringLiteral("com.microsoft.edgemac"));
}

TEST(CallWatchPolls, ACallBeginsAfterFourSecondsAndEndsAfterTwentyFiveQuiet) {
    using Kind = CallWatch::Outcome::Kind;
    const QString zoom = QStringLiteral("us.zoom.xos");
    const QString chrome = QStringLiteral("com.google.Chrome");
    struct Poll {
        double at;
        std::optional<QString> seen;
        CallWatch::Outcome outcome;
    };
    const Poll polls[] = {
        {0, zoom, {}},                   // a first sighting never begins a call
        {3, std::nullopt, {}},           // one quiet poll starts the count again
        {6, zoom, {}},
        {9, chrome, {}},                 // so does another program
        {12, chrome, {}},
        {13, chrome, {Kind::began, chrome}},
        {20, std::nullopt, {}},
        {37, std::nullopt, {}},          // 24 s after the last sighting
        {38, chrome, {}},                // the same program again: nothing to tell
        {40, zoom, {Kind::began, zoom}}, // another one: began again, still in the call
        {64, std::nullopt, {}},
        {65, std::nullopt, {Kind::ended, {}}},
        {66, std::nullopt, {}},
    };
    CallWatch watch;
    const Timestamp t0{800000000};
    for (const Poll& poll : polls)
        EXPECT_EQ(watch.update(poll.seen, t0 + poll.at), poll.outcome) << "at " << poll.at;
    // Ended keeps only when a call program was last heard.
    EXPECT_EQ(watch, (CallWatch{std::nullopt, std::nullopt, false, t0 + 40}));
}

// A recording stream of this process, as a call program would open one.
class OwnStream {
public:
    explicit OwnStream(const char* appId) {
        loop_ = pa_threaded_mainloop_new();
        pa_threaded_mainloop_start(loop_);
        pa_threaded_mainloop_lock(loop_);
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, appId);
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "call", props);
        pa_proplist_free(props);
        pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        pa_threaded_mainloop_unlock(loop_);
        ready_ = waitFor([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; });
        if (!ready_)
            return;
        pa_threaded_mainloop_lock(loop_);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 16000, 1};
        stream_ = pa_stream_new(context_, "voice", &spec, nullptr);
        pa_stream_connect_record(stream_, "tone", nullptr, PA_STREAM_START_CORKED);
        pa_threaded_mainloop_unlock(loop_);
        ready_ = waitFor([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; });
    }
    ~OwnStream() {
        pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    bool ready() const { return ready_; }
    void cork(bool corked) {
        pa_threaded_mainloop_lock(loop_);
        if (pa_operation* o = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(o);
        pa_threaded_mainloop_unlock(loop_);
    }

private:
    bool waitFor(const std::function<bool()>& done) {
        return test::spinUntil([&] {
            pa_threaded_mainloop_lock(loop_);
            const bool d = done();
            pa_threaded_mainloop_unlock(loop_);
            return d;
        });
    }
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool ready_ = false;
};

TEST(CallAudioProbe, SeesAnotherProgramsStreamButNotACorkedOneNorItsOwn) {
    test::PrivatePulse pulse;
    if (!pulse.running())
        GTEST_SKIP() << "no private PulseAudio server could be started (pulseaudio, dbus-daemon)";
    const qint64 self = QCoreApplication::applicationPid();
    EXPECT_FALSE(CallWatch::microphoneCallApp(self));

    // Another program recording: parecord under a call program's id.
    QProcess recorder;
    recorder.start(QStringLiteral("parecord"), {QStringLiteral("--device=tone"),
                                                QStringLiteral("--property=application.id=com.google.Chrome"),
                                                QStringLiteral("/dev/null")});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    EXPECT_TRUE(test::spinUntil([&] { return CallWatch::microphoneCallApp(self).has_value(); }));
    EXPECT_EQ(CallWatch::microphoneCallApp(self), QStringLiteral("com.google.Chrome"));
    recorder.kill();
    recorder.waitForFinished(5000);
    EXPECT_TRUE(test::spinUntil([&] { return !CallWatch::microphoneCallApp(self); }));

    // This process's own stream, corked, then recording: seen only when
    // this process is not the one left out.
    OwnStream own("us.zoom.xos");
    ASSERT_TRUE(own.ready());
    EXPECT_FALSE(CallWatch::microphoneCallApp(-1));
    own.cork(false);
    EXPECT_TRUE(test::spinUntil([] { return CallWatch::microphoneCallApp(-1).has_value(); }));
    EXPECT_EQ(CallWatch::microphoneCallApp(-1), QStringLiteral("us.zoom.xos"));
    EXPECT_FALSE(CallWatch::microphoneCallApp(self));
}

TEST(CallAudioProbe, NoSoundServerIsNoCall) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/brenvix-test-pulse");
    EXPECT_FALSE(recordingStreams());
    EXPECT_FALSE(CallWatch::microphoneCallApp(-1));
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
}

} // namespace brx::call_audio_probe_test
