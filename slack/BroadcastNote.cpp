#include "slack/BroadcastNote.h"

#include "model/Loop.h"

namespace brx {

std::optional<QString> broadcastNote(const Loop& loop) {
    if (!loop.slack) return std::nullopt;
    const SlackRef& slack = *loop.slack;
    if (!slack.replyThread || slack.broadcast != true) return std::nullopt;
    if (!slack.members) return QStringLiteral("Notifies everyone in ") + slack.place;
    return QStringLiteral("Notifies all ") + QString::number(*slack.members) + QStringLiteral(" in ") +
           slack.place;
}

} // namespace brx
