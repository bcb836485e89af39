#pragma once

// An updater that says what it can do and counts the checks asked of it:
// the app's updater owns it, the test keeps both numbers.

#include "ui/AppUpdater.h"

namespace brx::test {

class FakeUpdater final : public Updater {
  public:
    FakeUpdater(bool& canCheck, int& checks) : canCheck_(canCheck), checks_(checks) {}
    bool canCheckForUpdates() const override { return canCheck_; }
    void checkForUpdates() override { ++checks_; }

  private:
    bool& canCheck_;
    int& checks_;
};

} // namespace brx::test
