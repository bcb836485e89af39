#include "ui/NotifierKind.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

std::set<NotifierKind> mutedNotificationKinds(const AppModel& model) {
    std::set<NotifierKind> kinds;
    for (const QString& name : model.core().prefs().mutedNotifications)
        if (const std::optional<NotifierKind> kind = enumFromText<NotifierKind>(name))
            kinds.insert(*kind);
    return kinds;
}

} // namespace brx
