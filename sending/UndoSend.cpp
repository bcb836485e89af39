#include "sending/SendLoop.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include <optional>

#include "model/records/FirstName.h"
#include "model/CardNames.h"
#include "model/Toast.h"
#include "triage/CardTexts.h"

namespace brx {

QString sending::notSentText(const AppModel& model, const Loop& card) {
    static const QString kept = QStringLiteral(" \u00b7 draft kept");
    if (const std::optional<QString> channel = triage::channelPostedIn(card))
        return QStringLiteral("Not posted in ") + *channel + kept;
    const QString name = firstName(shownCounterpart(card, *displayNamesByAddressTable(model)),
                                   card.counterpartEmail.value_or(QString()));
    return name.isEmpty() ? QStringLiteral("Not sent") + kept : QStringLiteral("Not sent: ") + name + kept;
}

bool sending::undoSend(AppModel& model, const QString& id) {
    // Only a send still within its window is taken back: one already going
    // out has passed the point of no return and settles the card itself.
    const Loop* found = findLoop(model, id);
    if (!found || found->status != Loop::Status::sending || !found->sendAt) return false;
    const Loop before = *found;
    releaseLoopState(model, id);
    coreState(model).setToast(Toast::plain(sending::notSentText(model, before), coreState(model).exactNow));
    return true;
}

} // namespace brx
