/*
 * Words the warning for a send that may have gone out although that isn't known. The overload
 * taking a card chooses the sentence: a Linear comment first, then an agent's draft, then the
 * counterpart's first name with the general wording. Agents' mail drafts come back to that general
 * wording too, while their Slack drafts get a sentence of their own.
 */
#include "sending/SendInterrupted.h"

#include "model/records/AgentDraft.h"
#include "model/records/FirstName.h"
#include "model/Loop.h"
#include "model/records/RecipientLine.h"
#include "sending/LinearCommentReply.h"

namespace brx {

namespace {

// An agent's draft names whom it was for, and where to look: Sent for mail;
// for Slack, the channel or the direct message it went to. Its next Send
// looks for a post that may have gone before posting again.
QString agentDraftMayHaveGone(const AgentDraft& draft, bool fromMac) {
    const QString to = recipientLine(draft);
    // For mail the whole recipient line stands where a first name would.
    if (draft.via != AgentDraft::Via::slack)
        return sending::mayHaveGoneMessage(to, false, fromMac);
    // Goes from exact to vague: a named person, then a channel, then plain "Slack". A place of
    // "#sales" gives "Check #sales in Slack"; one without the "#" is not shown.
    QString place = QStringLiteral("Slack");
    if (draft.slackPerson && !draft.slackPerson->isEmpty())
        place = QStringLiteral("your messages with ") + *draft.slackPerson + QStringLiteral(" in Slack");
    else if (draft.slack && draft.slack->place.startsWith(u'#'))
        place = draft.slack->place + QStringLiteral(" in Slack");
    return (to.isEmpty() ? QStringLiteral("Didn't send.") : QStringLiteral("Didn't send to ") + to + u'.') +
           QStringLiteral(" It may have been posted already. Check ") + place +
           QStringLiteral(", then press Send again: Brenvix looks for it first.");
}

} // namespace

// "Ana" with `fromMac` and no Slack gives "Didn't send to Ana. It may have gone from another
// computer already. Check Sent, then press Send again to send it anyway." Each added piece brings
// its own leading space.
QString sending::mayHaveGoneMessage(const QString& firstName, bool slack, bool fromMac) {
    QString text = firstName.isEmpty() ? QStringLiteral("Didn't send.")
                                       : QStringLiteral("Didn't send to ") + firstName + QLatin1Char('.');
    text += slack ? QStringLiteral(" It may have been posted") : QStringLiteral(" It may have gone");
    if (fromMac)
        text += QStringLiteral(" from another computer");
    text += slack ? QStringLiteral(" already. Check Slack, then press Send again to post it anyway.")
                  : QStringLiteral(" already. Check Sent, then press Send again to send it anyway.");
    return text;
}

QString sending::mayHaveGoneMessage(const Loop& card, bool slack, bool fromMac) {
    // Tested first because the later sentences would send the user to Sent or Slack. `slack` and
    // `fromMac` don't change this text.
    if (isLinearCommentReply(card))
        return QStringLiteral("Didn't comment in Linear. It may have been posted already. Check Linear, then "
                              "press Send again to post it anyway.");
    if (card.agentDraft)
        return agentDraftMayHaveGone(*card.agentDraft, fromMac);
    return sending::mayHaveGoneMessage(firstName(card.counterpart, QString()), slack, fromMac);
}

} // namespace brx
