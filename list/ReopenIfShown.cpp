/*
 * Repeats the focus on an item only while the list's shown id and the core's focused id both match
 * it.
 */
#include "list/ReopenIfShown.h"

#include "data/Focus.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"

namespace brx::windows {

bool reopenIfShown(AppModel& model, const QString& id) {
    if (listState(model).shownLoopID() != id || coreState(model).focusedLoopID() != id) return false;
    list::focusLoop(model, id);
    return true;
}

} // namespace brx::windows
