#include "shell/ShowMainWindow.h"

#include <utility>

namespace brx {

namespace {

std::function<void()>& mainWindowShower() {
    static std::function<void()> shower;
    return shower;
}

} // namespace

void showMainWindow() {
    // A copy, so that a shower that installs another one runs to its end.
    const std::function<void()> shower = mainWindowShower();
    if (shower)
        shower();
}

void setMainWindowShower(std::function<void()> shower) { mainWindowShower() = std::move(shower); }

} // namespace brx
