#include "sending/SendInterrupted.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include "google/FirstName.h"
#include "model/Loop.h"
#include "model/Problems.h"

namespace brx {

QString sending::mayHaveGoneMessage(const QString& firstName, bool slack, bool fromMac) {
    QString text = firstName.isEmpty() ? QStringLiteral("Didn't send.")
                                       : QStringLiteral("Didn't send to ") + firstName + QLatin1Char('.');
    text += slack ? QStringLiteral(" It may have been posted") : QStringLiteral(" It may have gone");
    if (fromMac)
        text += QStringLiteral(" from a Mac");
    text += slack ? QStringLiteral(" already. Check Slack, then press Send again to post it anyway.")
                  : QStringLiteral(" already. Check Sent, then press Send again to send it anyway.");
    return text;
}

QString sending::mayHaveGoneMessage(const Loop& card, bool slack, bool fromMac) {
    return sending::mayHaveGoneMessage(firstName(card.counterpart, QString()), slack, fromMac);
}

void sending::markSendInterrupted(AppModel& model, const QString& id, const std::optional<QString>& message) {
    const Loop* card = model.findLoop(id);
    const Timestamp started = card && card->sendStartedAt ? *card->sendStartedAt : model.core().exactNow;
    model.releaseLoopState(id);
    if (!model.hasLoop(id))
        return;
    model.changeLoop(id, [&](Loop& loop) {
        loop.sendInterrupted = true;
        loop.sendStartedAt = started;
    });
    model.recordProblem(message.value_or(QStringLiteral("Gmail didn't confirm this went \u00b7 Check Sent")),
                        ErrorSource{ErrorSource::Kind::sending, QString()});
}

} // namespace brx
