#include "model/AppModel.h"
#include "model/CoreState.h"
#include "platform/LinkOpener.h"

#include <QUrl>

namespace brx {

bool openWebLinkWithDesktop(const QUrl& url) {
    // Web links come from messages, trackers and servers: never an agent's.
    return isOpenableOutsideLink(url) && linkHandler()(url);
}

bool AppModel::toastVisible(Timestamp t) const {
    const std::optional<Toast>& shown = core().toast();
    return shown && brx::toastVisible(*shown, t);
}

void AppModel::showToast(Toast next) {
    // A toast without an undo never pushes away one whose undo is still on offer.
    const std::optional<Toast>& current = core().toast();
    if (!next.canUndo() && current && current->canUndo() && brx::toastVisible(*current, core().exactNow))
        return;
    core().setToast(std::move(next));
}

} // namespace brx
