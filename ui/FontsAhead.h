#pragma once

// The desktop's fonts, looked up on a thread of their own as the program
// starts: fontconfig's configuration and the list of installed fonts would
// otherwise be read at the first window's first text. What the lookup
// leaves is shared by every thread.

#include <thread>

namespace brx {

class FontsAhead {
  public:
    // Starts the lookup; the application object must exist.
    FontsAhead();
    // Waits for the lookup to end.
    ~FontsAhead();
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;

  private:
    std::thread looking_;
};

} // namespace brx
