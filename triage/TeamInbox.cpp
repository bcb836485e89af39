#include "triage/TeamInbox.h"

#include "model/AppModel.h"

#include "foundation/Text.h"

namespace brx {

std::vector<Loop> triage::teamInboxCards(const AppModel& model) {
    std::vector<Loop> out;
    for (Loop& loop : model.activeLoops())
        if (loop.kind == Loop::Kind::reply && loop.gmail && loop.gmail->teamInbox)
            out.push_back(std::move(loop));
    return out;
}

QString triage::teamInboxName(const AppModel& model) {
    std::optional<QString> only;
    for (const Loop& loop : triage::teamInboxCards(model)) {
        const QString& inbox = *loop.gmail->teamInbox;
        if (!only)
            only = inbox;
        else if (!textEquals(*only, inbox))
            return QStringLiteral("Team inboxes");
    }
    return only.value_or(QStringLiteral("Team inboxes"));
}

} // namespace brx
