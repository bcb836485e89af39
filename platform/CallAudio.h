#pragma once

// The call's side of a recording: what the sound server plays to the sink
// the call program plays to, read from that sink's monitor as 32-bit float,
// 16 kHz, one channel (the server converts whatever is played). The tap
// follows the call program's stream when it moves to another sink, and uses
// the default sink's monitor while no call program plays. Its own thread
// runs the sound server's callbacks, which only copy the samples and hand
// them to the closure given at start.

#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <span>

namespace brx {

class CallAudioTap {
public:
    // Takes the samples on the tap's thread; must only copy and queue them.
    using Samples = std::function<void(std::span<const float> samples)>;
    // The source read while no call program plays.
    static constexpr const char* kDefaultMonitor = "@DEFAULT_MONITOR@";

    // Connects to the sound server and starts reading; the error says what
    // failed ("couldn't reach the sound server", ...).
    static std::expected<std::unique_ptr<CallAudioTap>, QString> start(Samples samples);
    // Stops reading and leaves the server; waits for the callbacks to end.
    ~CallAudioTap();
    CallAudioTap(const CallAudioTap&) = delete;
    CallAudioTap& operator=(const CallAudioTap&) = delete;

    // Stops reading; nothing more reaches the closure. Safe to call twice.
    void stop();
    // The source read now: a sink's monitor, or kDefaultMonitor.
    QString source() const;

    struct State;

private:
    explicit CallAudioTap(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace brx
