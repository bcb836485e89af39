#include "model/AppModel.h"
#include "platform/UserDefaults.h"

namespace brx {

// Still missing: the interface sounds of the shared UI kit.
void AppModel::playCloseSound(const QString&, bool, bool) {}

} // namespace brx

namespace brx {

void AppModel::markListCleared() {
    setClearedAt(exactNow);
    if (env().defaults)
        env().defaults->set(QStringLiteral("clearedAt"), exactNow.seconds);
}

} // namespace brx
