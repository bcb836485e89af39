// One question at a time to the sound server over libpulse.

#include "platform/MicrophoneSources.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>

#include <chrono>
#include <functional>

namespace brx {

namespace {

// One deadline is taken from this for the whole exchange, connecting included.
constexpr auto kAnswerWithin = std::chrono::seconds(1);

// A null list and a key the list lacks both give an empty string, so the callbacks below need no
// null checks of their own.
QString property(pa_proplist* list, const char* key) {
    const char* value = list ? pa_proplist_gets(list, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// Connects to the server, runs `ask` (which starts one operation whose
// callbacks set `done`), and runs the loop until done, failed or a second has
// passed. False when no answer came.
bool askServer(const std::function<pa_operation*(pa_context*, bool& done)>& ask) {
    // Each question gets a loop of its own, run by hand below: the callbacks run on the calling
    // thread, inside pa_mainloop_dispatch, so the answers they fill need no lock.
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Brenvix");
    bool answered = false;
    // PA_CONTEXT_NOAUTOSPAWN keeps libpulse from launching a server just to be asked.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
        bool done = false;
        pa_operation* operation = nullptr;
        while (std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            // Connecting takes several turns of the loop, and a question can be asked only once
            // the context is ready. `operation` then stays set, so `ask` runs once.
            if (state == PA_CONTEXT_READY && !operation) {
                operation = ask(context, done);
                if (!operation)
                    break;
            }
            if (done) {
                answered = true;
                break;
            }
            // The wait is in microseconds: 400 ms into the second, 600,000 remain. A negative
            // value would make libpulse wait without end, so a deadline that passed since the
            // loop's own check becomes 0.
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline -
                                                                                   std::chrono::steady_clock::now());
            if (pa_mainloop_prepare(loop, int(std::max<long long>(left.count(), 0))) < 0 ||
                pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        // After a timeout the operation may still be pending, with pointers to `done` and to the
        // caller's answer. Cancelling it keeps its callback from writing to either once they are
        // gone.
        if (operation) {
            pa_operation_cancel(operation);
            pa_operation_unref(operation);
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    // The context works through this loop's API, so it has to be released before the loop is.
    pa_mainloop_free(loop);
    return answered;
}

// libpulse takes plain functions as callbacks, so the lambda can't capture: list and flag travel
// together through its `void*`. `done` points at a local of askServer and is valid only while that
// runs.
struct SourcesAnswer {
    std::vector<SoundSource> sources;
    bool* done = nullptr;
};

struct StreamsAnswer {
    std::vector<RecordingStream> streams;
    bool* done = nullptr;
};

} // namespace

std::optional<std::vector<SoundSource>> soundSources() {
    SourcesAnswer answer;
    const bool answered = askServer([&](pa_context* context, bool& done) {
        answer.done = &done;
        return pa_context_get_source_info_list(
            context,
            [](pa_context*, const pa_source_info* info, int eol, void* data) {
                auto* a = static_cast<SourcesAnswer*>(data);
                // Sources come one per call, and a last call with `eol` set carries none; it ends
                // the wait.
                if (eol) {
                    *a->done = true;
                    return;
                }
                if (!info || !info->name)
                    return;
                a->sources.push_back({QString::fromUtf8(info->name), property(info->proplist, PA_PROP_DEVICE_BUS),
                                      property(info->proplist, PA_PROP_DEVICE_FORM_FACTOR),
                                      info->monitor_of_sink != PA_INVALID_INDEX});
            },
            &answer);
    });
    if (!answered)
        return std::nullopt;
    return answer.sources;
}

std::optional<QString> defaultSourceName() {
    struct Answer {
        QString name;
        bool* done = nullptr;
    } answer;
    const bool answered = askServer([&](pa_context* context, bool& done) {
        answer.done = &done;
        return pa_context_get_server_info(
            context,
            [](pa_context*, const pa_server_info* info, void* data) {
                auto* a = static_cast<Answer*>(data);
                if (info && info->default_source_name)
                    a->name = QString::fromUtf8(info->default_source_name);
                *a->done = true;
            },
            &answer);
    });
    // A server that answers but names no default source counts as no answer.
    if (!answered || answer.name.isEmpty())
        return std::nullopt;
    return answer.name;
}

std::optional<std::vector<RecordingStream>> recordingStreams() {
    StreamsAnswer answer;
    const bool answered = askServer([&](pa_context* context, bool& done) {
        answer.done = &done;
        return pa_context_get_source_output_info_list(
            context,
            [](pa_context*, const pa_source_output_info* info, int eol, void* data) {
                auto* a = static_cast<StreamsAnswer*>(data);
                if (eol) {
                    *a->done = true;
                    return;
                }
                if (!info)
                    return;
                RecordingStream stream;
                // Text that is missing or not a number becomes 0 here.
                stream.pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID).toLongLong();
                stream.app = property(info->proplist, PA_PROP_APPLICATION_ID);
                if (stream.app.isEmpty())
                    stream.app = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
                stream.corked = info->corked != 0;
                a->streams.push_back(std::move(stream));
            },
            &answer);
    });
    if (!answered)
        return std::nullopt;
    return answer.streams;
}

} // namespace brx
