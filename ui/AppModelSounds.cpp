#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "platform/UserDefaults.h"

namespace brx {

// Still missing: the interface sounds of the shared UI kit.
void AppModel::playCloseSound(const QString&, bool, bool) {}

} // namespace brx

namespace brx {

void AppModel::markListCleared() {
    day().setClearedAt(core().exactNow);
    if (env().defaults)
        env().defaults->set(QStringLiteral("clearedAt"), core().exactNow.seconds);
}

} // namespace brx
