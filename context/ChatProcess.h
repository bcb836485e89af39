#pragma once

// The child process that runs one chat agent's command-line tool.

namespace brx {

// Still missing: starting the agent's tool with its arguments, streaming its
// output, sending input, and stopping it (a grace period before it is killed,
// then draining what it still wrote). Tests put their own processes in its
// place.
class ChatProcess {
  public:
    ChatProcess() = default;
    virtual ~ChatProcess() = default;
    ChatProcess(const ChatProcess&) = delete;
    ChatProcess& operator=(const ChatProcess&) = delete;
};

} // namespace brx
