#include "model/AppModel.h"
#include "model/ListState.h"
#include "ui/Notifier.h"

namespace brx {

std::optional<QString> AppModel::firstOpenCardOfGroup(const QString& groupId) const {
    if (!list().notifier) return std::nullopt;
    const auto group = list().notifier->groups.find(groupId);
    if (group == list().notifier->groups.end()) return std::nullopt;
    for (const QString& member : group->second) {
        const Loop* card = findLoop(member);
        if (card && card->status == Loop::Status::open) return member;
    }
    return std::nullopt;
}

} // namespace brx
