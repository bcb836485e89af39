/*
 * Builds a set of kinds from the muted names in the model's preferences, read afresh on each call;
 * repeated names collapse into one.
 */
#include "ui/NotifierKind.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include <optional>

namespace brx {

std::set<NotifierKind> mutedNotificationKinds(const AppModel& model) {
    std::set<NotifierKind> kinds;
    for (const QString& name : coreState(model).prefs().mutedNotifications)
        if (const std::optional<NotifierKind> kind = enumFromText<NotifierKind>(name))
            kinds.insert(*kind);
    return kinds;
}

} // namespace brx
