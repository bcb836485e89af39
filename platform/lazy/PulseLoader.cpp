// The sound server's client library (libpulse, with the sound file codecs it
// brings), loaded when the program first asks the sound server something:
// the microphones it offers, or the audio of a call.

#include "platform/lazy/LazyLibrary.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace {
constexpr const char* kPulse = "libpulse.so.0";
}

BRX_LAZY int pa_context_connect(pa_context* c, const char* server, pa_context_flags_t flags,
                                const pa_spawn_api* api) {
    BRX_LAZY_CALL(kPulse, pa_context_connect, -1, c, server, flags, api);
}
BRX_LAZY void pa_context_disconnect(pa_context* c) {
    BRX_LAZY_CALL(kPulse, pa_context_disconnect, void(), c);
}
BRX_LAZY int pa_context_errno(const pa_context* c) {
    BRX_LAZY_CALL(kPulse, pa_context_errno, -1, c);
}
BRX_LAZY pa_operation* pa_context_get_server_info(pa_context* c, pa_server_info_cb_t cb, void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_get_server_info, nullptr, c, cb, userdata);
}
BRX_LAZY pa_operation* pa_context_get_sink_info_by_index(pa_context* c, uint32_t idx, pa_sink_info_cb_t cb,
                                                         void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_get_sink_info_by_index, nullptr, c, idx, cb, userdata);
}
BRX_LAZY pa_operation* pa_context_get_sink_input_info_list(pa_context* c, pa_sink_input_info_cb_t cb,
                                                           void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_get_sink_input_info_list, nullptr, c, cb, userdata);
}
BRX_LAZY pa_operation* pa_context_get_source_info_list(pa_context* c, pa_source_info_cb_t cb,
                                                       void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_get_source_info_list, nullptr, c, cb, userdata);
}
BRX_LAZY pa_operation* pa_context_get_source_output_info_list(pa_context* c, pa_source_output_info_cb_t cb,
                                                              void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_get_source_output_info_list, nullptr, c, cb, userdata);
}
BRX_LAZY pa_context_state_t pa_context_get_state(const pa_context* c) {
    BRX_LAZY_CALL(kPulse, pa_context_get_state, PA_CONTEXT_FAILED, c);
}
BRX_LAZY pa_context* pa_context_new(pa_mainloop_api* mainloop, const char* name) {
    BRX_LAZY_CALL(kPulse, pa_context_new, nullptr, mainloop, name);
}
BRX_LAZY pa_time_event* pa_context_rttime_new(const pa_context* c, pa_usec_t usec, pa_time_event_cb_t cb,
                                              void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_rttime_new, nullptr, c, usec, cb, userdata);
}
BRX_LAZY void pa_context_rttime_restart(const pa_context* c, pa_time_event* e, pa_usec_t usec) {
    BRX_LAZY_CALL(kPulse, pa_context_rttime_restart, void(), c, e, usec);
}
BRX_LAZY void pa_context_set_state_callback(pa_context* c, pa_context_notify_cb_t cb, void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_set_state_callback, void(), c, cb, userdata);
}
BRX_LAZY void pa_context_set_subscribe_callback(pa_context* c, pa_context_subscribe_cb_t cb, void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_set_subscribe_callback, void(), c, cb, userdata);
}
BRX_LAZY pa_operation* pa_context_subscribe(pa_context* c, pa_subscription_mask_t m,
                                            pa_context_success_cb_t cb, void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_context_subscribe, nullptr, c, m, cb, userdata);
}
BRX_LAZY void pa_context_unref(pa_context* c) {
    BRX_LAZY_CALL(kPulse, pa_context_unref, void(), c);
}
BRX_LAZY int pa_mainloop_dispatch(pa_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_mainloop_dispatch, -1, m);
}
BRX_LAZY void pa_mainloop_free(pa_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_mainloop_free, void(), m);
}
BRX_LAZY pa_mainloop_api* pa_mainloop_get_api(pa_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_mainloop_get_api, nullptr, m);
}
BRX_LAZY pa_mainloop* pa_mainloop_new(void) {
    BRX_LAZY_CALL(kPulse, pa_mainloop_new, nullptr);
}
BRX_LAZY int pa_mainloop_poll(pa_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_mainloop_poll, -1, m);
}
BRX_LAZY int pa_mainloop_prepare(pa_mainloop* m, int timeout) {
    BRX_LAZY_CALL(kPulse, pa_mainloop_prepare, -1, m, timeout);
}
BRX_LAZY void pa_operation_cancel(pa_operation* o) {
    BRX_LAZY_CALL(kPulse, pa_operation_cancel, void(), o);
}
BRX_LAZY void pa_operation_unref(pa_operation* o) {
    BRX_LAZY_CALL(kPulse, pa_operation_unref, void(), o);
}
BRX_LAZY const char* pa_proplist_gets(const pa_proplist* p, const char* key) {
    BRX_LAZY_CALL(kPulse, pa_proplist_gets, nullptr, p, key);
}
BRX_LAZY int pa_stream_connect_record(pa_stream* s, const char* dev, const pa_buffer_attr* attr,
                                      pa_stream_flags_t flags) {
    BRX_LAZY_CALL(kPulse, pa_stream_connect_record, -1, s, dev, attr, flags);
}
BRX_LAZY int pa_stream_disconnect(pa_stream* s) {
    BRX_LAZY_CALL(kPulse, pa_stream_disconnect, -1, s);
}
BRX_LAZY int pa_stream_drop(pa_stream* p) {
    BRX_LAZY_CALL(kPulse, pa_stream_drop, -1, p);
}
BRX_LAZY pa_stream* pa_stream_new(pa_context* c, const char* name, const pa_sample_spec* ss,
                                  const pa_channel_map* map) {
    BRX_LAZY_CALL(kPulse, pa_stream_new, nullptr, c, name, ss, map);
}
BRX_LAZY int pa_stream_peek(pa_stream* p, const void** data, size_t* nbytes) {
    BRX_LAZY_CALL(kPulse, pa_stream_peek, -1, p, data, nbytes);
}
BRX_LAZY size_t pa_stream_readable_size(const pa_stream* p) {
    BRX_LAZY_CALL(kPulse, pa_stream_readable_size, size_t(-1), p);
}
BRX_LAZY void pa_stream_set_read_callback(pa_stream* p, pa_stream_request_cb_t cb, void* userdata) {
    BRX_LAZY_CALL(kPulse, pa_stream_set_read_callback, void(), p, cb, userdata);
}
BRX_LAZY void pa_stream_unref(pa_stream* s) {
    BRX_LAZY_CALL(kPulse, pa_stream_unref, void(), s);
}
BRX_LAZY void pa_threaded_mainloop_free(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_free, void(), m);
}
BRX_LAZY pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_get_api, nullptr, m);
}
BRX_LAZY void pa_threaded_mainloop_lock(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_lock, void(), m);
}
BRX_LAZY pa_threaded_mainloop* pa_threaded_mainloop_new(void) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_new, nullptr);
}
BRX_LAZY void pa_threaded_mainloop_set_name(pa_threaded_mainloop* m, const char* name) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_set_name, void(), m, name);
}
BRX_LAZY void pa_threaded_mainloop_signal(pa_threaded_mainloop* m, int wait_for_accept) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_signal, void(), m, wait_for_accept);
}
BRX_LAZY int pa_threaded_mainloop_start(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_start, -1, m);
}
BRX_LAZY void pa_threaded_mainloop_stop(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_stop, void(), m);
}
BRX_LAZY void pa_threaded_mainloop_unlock(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_unlock, void(), m);
}
BRX_LAZY void pa_threaded_mainloop_wait(pa_threaded_mainloop* m) {
    BRX_LAZY_CALL(kPulse, pa_threaded_mainloop_wait, void(), m);
}
BRX_LAZY pa_usec_t pa_rtclock_now(void) {
    BRX_LAZY_CALL(kPulse, pa_rtclock_now, 0);
}
BRX_LAZY const char* pa_strerror(int error) {
    BRX_LAZY_CALL(kPulse, pa_strerror, "the sound server's library (libpulse) can't be loaded", error);
}
