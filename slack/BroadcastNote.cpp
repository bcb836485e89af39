#include "slack/BroadcastNote.h"

#include "model/Loop.h"

namespace brx {

std::optional<QString> broadcastChannel(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::followUp) return std::nullopt;
    if (loop.status != Loop::Status::open || loop.agentDraft) return std::nullopt;
    if (!loop.slack || !loop.slack->replyThread || !loop.slack->place.startsWith(u'#')) return std::nullopt;
    return loop.slack->place;
}

std::optional<QString> broadcastNote(const Loop& loop) {
    if (!loop.slack) return std::nullopt;
    const SlackRef& slack = *loop.slack;
    if (!slack.replyThread || slack.broadcast != true) return std::nullopt;
    if (!slack.members) return QStringLiteral("Notifies everyone in ") + slack.place;
    return QStringLiteral("Notifies all ") + QString::number(*slack.members) + QStringLiteral(" in ") +
           slack.place;
}

} // namespace brx
