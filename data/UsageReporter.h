#pragma once

// Reports usage events to the app's service when the user shares usage.
//
// Still missing: the events, the sharing test over the settings, the queue
// and its sending.

namespace brx {

class UsageReporter {
  public:
    UsageReporter() = default;
    UsageReporter(const UsageReporter&) = delete;
    UsageReporter& operator=(const UsageReporter&) = delete;

    // Throws away the events queued and not sent yet; nothing is queued
    // until the queue exists.
    void dropPending() {}
};

} // namespace brx
