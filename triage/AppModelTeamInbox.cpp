/*
 * Collects the active reply cards marked with a team inbox and gives their shared inbox name, or
 * "Team inboxes" when names differ or no card exists.
 */
#include "model/AppModel.h"

#include "foundation/Text.h"

namespace brx {

std::vector<Loop> AppModel::teamInboxCards() const {
    std::vector<Loop> out;
    for (Loop& loop : activeLoops())
        if (loop.kind == Loop::Kind::reply && loop.gmail && loop.gmail->teamInbox)
            out.push_back(std::move(loop));
    return out;
}

QString AppModel::teamInboxName() const {
    std::optional<QString> only;
    for (const Loop& loop : teamInboxCards()) {
        // Both dereferences rely on teamInboxCards having kept only cards with these fields set.
        const QString& inbox = *loop.gmail->teamInbox;
        if (!only)
            only = inbox;
        else if (!textEquals(*only, inbox))
            return QStringLiteral("Team inboxes");
    }
    return only.value_or(QStringLiteral("Team inboxes"));
}

} // namespace brx
