#pragma once

// Posts the app's desktop notifications and receives their actions.
//
// Still missing: posting over the desktop's notification service, accepting
// actions only for notifications we posted, and removing delivered ones.

namespace brx {

class Notifier {
  public:
    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;
};

} // namespace brx
