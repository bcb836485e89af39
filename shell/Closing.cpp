#include "shell/Closing.h"

#include "agents/NextAgent.h"
#include "windows/Overlays.h"

#include "capture/AskAnywhere.h"
#include "ui/ShowMainWindow.h"

namespace brx {

void list::nextAgentFromHotKey(AppModel& model) {
    windows::closeAllOverlays(model);
    agents::goToNextAgent(model);
    showMainWindow();
}

void list::askFromHotKey(AppModel& model, bool down) {
    if (down)
        AskAnywhere::shared().keyDown(model);
    else
        AskAnywhere::shared().keyUp();
}

} // namespace brx
