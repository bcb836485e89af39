#include "list/ReopenIfShown.h"

#include "data/Focus.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

namespace brx::windows {

bool reopenIfShown(AppModel& model, const QString& id) {
    if (model.list().shownLoopID() != id || model.core().focusedLoopID() != id)
        return false;
    list::focusLoop(model, id);
    return true;
}

} // namespace brx::windows
