#include "sending/SendLoop.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include "model/records/FirstName.h"
#include "model/CardNames.h"
#include "model/Toast.h"
#include "triage/CardTexts.h"

namespace brx {

QString sending::notSentText(const AppModel& model, const Loop& card) {
    static const QString kept = QStringLiteral(" \u00b7 draft kept");
    if (const std::optional<QString> channel = triage::channelPostedIn(card))
        return QStringLiteral("Not posted in ") + *channel + kept;
    const QString name = firstName(shownCounterpart(card, *model.displayNamesByAddressTable()),
                                   card.counterpartEmail.value_or(QString()));
    return name.isEmpty() ? QStringLiteral("Not sent") + kept : QStringLiteral("Not sent: ") + name + kept;
}

bool sending::undoSend(AppModel& model, const QString& id) {
    // Only a send still within its window is taken back: one already going
    // out has passed the point of no return and settles the card itself.
    const Loop* found = model.findLoop(id);
    if (!found || found->status != Loop::Status::sending || !found->sendAt) return false;
    const Loop before = *found;
    model.releaseLoopState(id);
    model.core().setToast(Toast::plain(sending::notSentText(model, before), model.core().exactNow));
    return true;
}

} // namespace brx
