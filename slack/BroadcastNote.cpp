/*
 * Decides from a card's Slack data whether its threaded reply may also go to the channel, words
 * the note about it and applies the user's switch. The switch is written first and the member
 * count is asked for afterwards in the background, so the note says "everyone" until a number
 * arrives.
 */
#include "slack/BroadcastNote.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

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


std::optional<TaskHandle> slack::setSlackBroadcast(AppModel& model, const QString& id, bool on) {
    const auto& loops = coreState(model).loops();
    const auto it = std::ranges::find(loops, id, &Loop::id);
    if (it == loops.end() || !broadcastChannel(*it))
        return std::nullopt;
    // These values are read before the list changes, since `it` points into that list and may not
    // hold afterwards.
    const bool wantsCount = on && !it->slack->members && !it->isDemo;
    const QString channel = it->slack->channel;
    list::setSlackBroadcast(model, id, on);
    const std::optional<QString> token = list::slackUserToken(model);
    if (!wantsCount || !token)
        return std::nullopt;

    TaskHandle handle;
    handOff(
        [](ModelPointer self, TaskHandle handle, QString token, QString channel,
           QString id) -> QCoro::Task<> {
            // What the coroutine needs comes in as parameters, which are kept in its frame.
            // Captures would be gone with the temporary lambda at the first suspension.
            const auto count = co_await SlackClient::of(*self, token).memberCount(channel);
            // A count that does not come leaves the note without a number.
            if (self && count && *count)
                list::setSlackMembers(*self, id, **count);
            // Reached after a failed count too, so whoever waits on the handle is released.
            handle.markFinished();
        }(ModelPointer(&model), handle, *token, channel, id),
        "Slack member count");
    return handle;
}

} // namespace brx
