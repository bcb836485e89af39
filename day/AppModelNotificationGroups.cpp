#include "day/NotificationGroups.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "ui/Notifier.h"

namespace brx {

std::optional<QString> day::firstOpenCardOfGroup(const AppModel& model, const QString& groupId) {
    if (!model.list().notifier) return std::nullopt;
    const auto group = model.list().notifier->groups.find(groupId);
    if (group == model.list().notifier->groups.end()) return std::nullopt;
    for (const QString& member : group->second) {
        const Loop* card = model.findLoop(member);
        if (card && card->status == Loop::Status::open) return member;
    }
    return std::nullopt;
}

} // namespace brx
