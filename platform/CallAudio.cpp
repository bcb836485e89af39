/*
 * Connects to the PulseAudio server and turns what a call plays into one steady timeline of
 * samples. start() brings up the server's thread, waits for the connection, subscribes to changes
 * of the playback streams and arms a timer. Each change then goes through look(),
 * lookedAtStreams() and settle(), and read() switches the recording when the monitor differs.
 * Meanwhile readable() hands on what arrives and ticked() adds silence where the clock has run
 * ahead. Callbacks already hold the loop's lock; start(), stop() and source() take it, so the last
 * two must not be called from the tap's own thread.
 */
#include "platform/CallAudio.h"

#include "platform/CallAudioProbe.h"

#include <QLoggingCategory>
#include <chrono>
#include <cstring>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <unistd.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCallAudio, "brenvix.meetings")

constexpr int kReadyWaitMs = 5000;

// A null list and a missing key both give an empty string, so callers need only test isEmpty().
QString property(const pa_proplist* list, const char* key) {
    const char* value = list ? pa_proplist_gets(list, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

// Everything below is touched on the server's thread (its callbacks), or
// under the thread's lock.
struct CallAudioTap::State {
    Samples samples;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    QString source;         // read now
    QString wanted;         // picked by the latest look at the streams
    // PA_INVALID_INDEX means that no call stream has been found in this look.
    uint32_t callSink = PA_INVALID_INDEX;
    bool stopped = false;
    // True while a look's answers are outstanding. Changes reported meanwhile only set lookAgain,
    // so a burst of them costs one further look, not one each.
    bool looking = false;
    bool lookAgain = false;
    std::vector<float> chunk; // the read's copy, reused
    // The timeline: samples handed on since the start. A monitor gives
    // nothing while its sink plays nothing, so the tick fills what the
    // clock says is missing with silence.
    std::chrono::steady_clock::time_point began;
    qint64 delivered = 0;
    pa_time_event* tick = nullptr;

    void lock() { pa_threaded_mainloop_lock(loop); }
    void unlock() { pa_threaded_mainloop_unlock(loop); }

    // Which sink the call program plays to; the monitor of that sink, or the
    // default monitor without one.
    void look() {
        if (stopped) return;
        if (looking) {
            lookAgain = true;
            return;
        }
        looking = true;
        callSink = PA_INVALID_INDEX;
        pa_operation* op = pa_context_get_sink_input_info_list(
            context,
            [](pa_context*, const pa_sink_input_info* info, int eol, void* data) {
                // Runs once per playback stream, then once more with eol set, which moves the look
                // to its second step.
                auto* self = static_cast<State*>(data);
                if (eol) {
                    self->lookedAtStreams();
                    return;
                }
                // The first matching stream wins; corked ones are paused and don't count.
                if (!info || self->callSink != PA_INVALID_INDEX || info->corked) return;
                QString app = property(info->proplist, PA_PROP_APPLICATION_ID);
                if (app.isEmpty()) app = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
                // A missing process id reads as 0, which is never our own pid. Our own playback is
                // left out so that it can't be taken for a call.
                const qint64 pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID).toLongLong();
                if (pid != qint64(::getpid()) && CallWatch::isCallApp(app)) self->callSink = info->sink;
            },
            this);
        // This only gives up our reference; the request goes on and its callback still runs.
        if (op) pa_operation_unref(op);
        else looking = false;
    }

    void lookedAtStreams() {
        if (callSink == PA_INVALID_INDEX) {
            settle(QString::fromLatin1(kDefaultMonitor));
            return;
        }
        pa_operation* op = pa_context_get_sink_info_by_index(
            context, callSink,
            [](pa_context*, const pa_sink_info* info, int eol, void* data) {
                auto* self = static_cast<State*>(data);
                if (eol) return;
                self->settle(info && info->monitor_source_name ? QString::fromUtf8(info->monitor_source_name)
                                                               : QString::fromLatin1(kDefaultMonitor));
            },
            this);
        if (op) pa_operation_unref(op);
        else settle(QString::fromLatin1(kDefaultMonitor));
    }

    // Ends a look. The recording is reopened only when the name differs, so unrelated stream
    // changes don't interrupt it. lookAgain is cleared before the new look starts, which leaves it
    // free to note changes that arrive during that look.
    void settle(const QString& monitor) {
        looking = false;
        if (monitor != source) read(monitor);
        if (std::exchange(lookAgain, false)) look();
    }

    // Reads `monitor` in place of the source read until now.
    void read(const QString& monitor) {
        // The old stream goes first, which also empties `source`. If opening the new one fails,
        // `source` stays empty and the next look tries again, even for the same monitor.
        closeStream();
        if (stopped) return;
        // One channel of 4-byte floats: readable() relies on this when it divides bytes by
        // sizeof(float).
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 16000, 1};
        stream = pa_stream_new(context, "Call audio", &spec, nullptr);
        if (!stream) {
            qCWarning(lcCallAudio) << "Brenvix: couldn't open the call's sound:" << pa_strerror(pa_context_errno(context));
            return;
        }
        pa_stream_set_read_callback(
            stream, [](pa_stream* s, size_t, void* data) { static_cast<State*>(data)->readable(s); }, this);
        pa_buffer_attr attr;
        // All bits set is PulseAudio's "server's choice" for each field; only the fragment size is
        // then chosen here.
        std::memset(&attr, 0xff, sizeof attr);
        attr.fragsize = 320 * sizeof(float); // 20 ms
        const QByteArray name = monitor.toUtf8();
        if (pa_stream_connect_record(stream, name.constData(), &attr,
                                     PA_STREAM_ADJUST_LATENCY) < 0) {
            qCWarning(lcCallAudio) << "Brenvix: couldn't read the call's sound from" << monitor << ":"
                                   << pa_strerror(pa_context_errno(context));
            closeStream();
            return;
        }
        // The connection has only been requested at this point, so a set `source` doesn't mean
        // that sound has arrived.
        source = monitor;
        qCInfo(lcCallAudio) << "call audio from" << monitor;
    }

    void closeStream() {
        if (!stream) return;
        // The callback is removed before disconnecting, so a stream being closed can't deliver
        // into the timeline of its successor.
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
        source.clear();
    }

    // The server's read callback: copy what arrived and hand it on.
    void readable(pa_stream* s) {
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(s) > 0) {
            // Zero bytes means there is no fragment to take, and pa_stream_drop must not be called
            // without one. A hole is different: it has a length but no data.
            if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
            const std::size_t count = bytes / sizeof(float);
            chunk.resize(count);
            // A hole in the stream is silence on the timeline.
            if (data) std::memcpy(chunk.data(), data, count * sizeof(float));
            else std::fill(chunk.begin(), chunk.end(), 0.0f);
            // The fragment's memory is valid only until this call, hence the copy before it.
            pa_stream_drop(s);
            if (!stopped && count > 0) {
                delivered += qint64(count);
                // The span points into `chunk`, which the next fragment or tick overwrites, so the
                // closure has to copy what it keeps.
                samples(std::span<const float>(chunk.data(), count));
            }
        }
    }

    // Every 0.1 s: silence for what is more than kSilentAfter behind the
    // clock. A sink may hand its monitor sound in blocks as long as its
    // latency (up to 2 s), so less than that behind is sound on its way.
    void ticked() {
        if (stopped) return;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const qint64 behind = qint64(elapsed * kRate) - delivered;
        if (behind > kSilentAfter) {
            // Fills up to 0.1 s short of the clock. With nothing delivered after 2.6 s, behind is
            // 41600, above the limit of 40000; 40000 zeros are sent and 1600 samples stay open.
            // Counting them in `delivered` keeps the next tick from sending them again.
            const qint64 missing = behind - kRate / 10;
            chunk.assign(std::size_t(missing), 0.0f);
            delivered += missing;
            samples(std::span<const float>(chunk.data(), chunk.size()));
        }
        // The timer fires once per arming, so each tick has to set the next.
        pa_context_rttime_restart(context, tick, pa_rtclock_now() + kTickUsec);
    }

    // Must match the rate in read()'s sample spec, or the clock and the delivered count drift
    // apart.
    static constexpr qint64 kRate = 16000;
    static constexpr qint64 kSilentAfter = 5 * kRate / 2;
    static constexpr pa_usec_t kTickUsec = 100000;
};

std::expected<std::unique_ptr<CallAudioTap>, QString> CallAudioTap::start(Samples samples) {
    auto state = std::make_unique<State>();
    state->samples = std::move(samples);
    state->loop = pa_threaded_mainloop_new();
    if (!state->loop) return std::unexpected(QStringLiteral("couldn't start the sound server's thread"));
    pa_threaded_mainloop_set_name(state->loop, "call audio");
    state->context = pa_context_new(pa_threaded_mainloop_get_api(state->loop), "Brenvix call notes");
    // From here the tap owns the state, so each early return below cleans up through its
    // destructor and stop().
    std::unique_ptr<CallAudioTap> tap(new CallAudioTap(std::move(state)));
    State& s = *tap->state_;
    if (!s.context) return std::unexpected(QStringLiteral("couldn't reach the sound server"));
    // Wakes the wait below whenever the connection's state changes.
    pa_context_set_state_callback(
        s.context, [](pa_context*, void* data) { pa_threaded_mainloop_signal(static_cast<State*>(data)->loop, 0); }, &s);
    if (pa_context_connect(s.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 || pa_threaded_mainloop_start(s.loop) < 0)
        return std::unexpected(QStringLiteral("couldn't reach the sound server"));
    s.lock();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyWaitMs);
    pa_context_state_t now = pa_context_get_state(s.context);
    while (PA_CONTEXT_IS_GOOD(now) && now != PA_CONTEXT_READY && std::chrono::steady_clock::now() < until) {
        // Releases the lock while waiting, which lets the server's thread run the callbacks, and
        // holds it again on return.
        pa_threaded_mainloop_wait(s.loop);
        now = pa_context_get_state(s.context);
    }
    if (now != PA_CONTEXT_READY) {
        // The lock must be free before the return destroys the tap: stop() joins the server's
        // thread, which needs the lock to finish.
        s.unlock();
        return std::unexpected(QStringLiteral("couldn't reach the sound server"));
    }
    pa_context_set_state_callback(s.context, nullptr, nullptr);
    pa_context_set_subscribe_callback(
        s.context,
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* data) { static_cast<State*>(data)->look(); }, &s);
    if (pa_operation* op = pa_context_subscribe(s.context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
        pa_operation_unref(op);
    // Set before the first stream is opened, so time zero of the timeline precedes every sample.
    s.began = std::chrono::steady_clock::now();
    s.tick = pa_context_rttime_new(
        s.context, pa_rtclock_now() + State::kTickUsec,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) { static_cast<State*>(data)->ticked(); },
        &s);
    // Comes after the subscription, so that a stream appearing during this first look is still
    // reported.
    s.look();
    s.unlock();
    return tap;
}

CallAudioTap::CallAudioTap(std::unique_ptr<State> state) : state_(std::move(state)) {}

CallAudioTap::~CallAudioTap() { stop(); }

void CallAudioTap::stop() {
    State& s = *state_;
    // A null loop marks a tap already stopped, which makes the destructor's call harmless after an
    // explicit stop().
    if (!s.loop) return;
    s.lock();
    s.stopped = true;
    s.closeStream();
    if (s.tick) pa_threaded_mainloop_get_api(s.loop)->time_free(s.tick);
    s.tick = nullptr;
    if (s.context) {
        pa_context_set_subscribe_callback(s.context, nullptr, nullptr);
        pa_context_set_state_callback(s.context, nullptr, nullptr);
        pa_context_disconnect(s.context);
    }
    s.unlock();
    // Joins the server's thread, so it has to come after the unlock. Only then are the context
    // and, last, the loop it runs on released.
    pa_threaded_mainloop_stop(s.loop);
    if (s.context) pa_context_unref(s.context);
    s.context = nullptr;
    pa_threaded_mainloop_free(s.loop);
    s.loop = nullptr;
}

QString CallAudioTap::source() const {
    State& s = *state_;
    if (!s.loop) return {};
    s.lock();
    // Copied under the lock, since a look may change it at any moment. Empty while no stream is
    // open, as after a failed read().
    const QString now = s.source;
    s.unlock();
    return now;
}

} // namespace brx
