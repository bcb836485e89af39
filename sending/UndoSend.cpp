#include "sending/SendLoop.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include "google/FirstName.h"
#include "list/CardNames.h"
#include "model/Toast.h"
#include "triage/EmailPromise.h"

namespace brx {

namespace {

// The Slack channel the card's reply is posted in: its own place when that
// is a channel and the card is not a promise kept by mail, else the channel
// of an agent's Slack draft; none for everything else.
std::optional<QString> replyChannel(const Loop& card) {
    if (card.slack && card.slack->place.startsWith(u'#') && !isEmailPromise(card)) return card.slack->place;
    if (card.agentDraft && card.agentDraft->via == AgentDraft::Via::slack && card.agentDraft->slack &&
        card.agentDraft->slack->place.startsWith(u'#'))
        return card.agentDraft->slack->place;
    return std::nullopt;
}

} // namespace

QString sending::notSentText(const AppModel& model, const Loop& card) {
    static const QString kept = QStringLiteral(" \u00b7 draft kept");
    if (const std::optional<QString> channel = replyChannel(card))
        return QStringLiteral("Not posted in ") + *channel + kept;
    const QString name = firstName(shownCounterpart(card, model.displayNamesByAddress()),
                                   card.counterpartEmail.value_or(QString()));
    return name.isEmpty() ? QStringLiteral("Not sent") + kept : QStringLiteral("Not sent: ") + name + kept;
}

void sending::undoSend(AppModel& model, const QString& id) {
    // Only a send still within its window is taken back: one already going
    // out has passed the point of no return and settles the card itself.
    const Loop* found = model.findLoop(id);
    if (!found || found->status != Loop::Status::sending || !found->sendAt) return;
    const Loop before = *found;
    model.releaseLoopState(id);
    model.core().setToast(Toast::plain(sending::notSentText(model, before), model.core().exactNow));
}

} // namespace brx
