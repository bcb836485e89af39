/*
 * Resolves a notification group to its first member, in the group's own order, whose card is still
 * open.
 */
#include "day/NotificationGroups.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "ui/Notifier.h"
#include <optional>

namespace brx {

std::optional<QString> day::firstOpenCardOfGroup(const AppModel& model, const QString& groupId) {
    if (!listState(model).notifier) return std::nullopt;
    const auto group = listState(model).notifier->groups.find(groupId);
    if (group == listState(model).notifier->groups.end()) return std::nullopt;
    for (const QString& member : group->second) {
        const Loop* card = findLoop(model, member);
        if (card && card->status == Loop::Status::open) return member;
    }
    // Reached when each member's card is closed or can no longer be found; an unknown group gives
    // the same result.
    return std::nullopt;
}

} // namespace brx
