#pragma once

// A wait a test ends by hand. Tasks wait on it through GateWait, which
// stays the same gate when copied; an open gate lets a wait through at once.

#include <coroutine>
#include <utility>

namespace brx::test {

struct Gate {
    std::coroutine_handle<> waiting;
    bool open = false;
    void release() {
        open = true;
        if (auto h = std::exchange(waiting, {}))
            h.resume();
    }
};

struct GateWait {
    Gate* gate;
    bool await_ready() const { return gate->open; }
    void await_suspend(std::coroutine_handle<> h) { gate->waiting = h; }
    void await_resume() {}
};

} // namespace brx::test
