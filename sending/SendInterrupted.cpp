#include "sending/SendInterrupted.h"

#include "model/records/FirstName.h"
#include "model/Loop.h"
#include "sending/LinearCommentReply.h"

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
    if (isLinearCommentReply(card))
        return QStringLiteral("Didn't comment in Linear. It may have been posted already. Check Linear, then "
                              "press Send again to post it anyway.");
    return sending::mayHaveGoneMessage(firstName(card.counterpart, QString()), slack, fromMac);
}

} // namespace brx
