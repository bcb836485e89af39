/*
 * Settles a card after a send attempt, with one path for each way it can end. Success reports the
 * outcome, drops the may-have-gone records, closes the card and then writes the activity, working
 * from a copy of the card as it was sent. Failure and doubt both record a problem under the same
 * sending source, and success later marks sending healthy. Failure expects the card to be released
 * already, while the unconfirmed path releases it itself.
 */
#include "sending/SendOutcome.h"
#include "slack/OwnSlackReply.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "model/records/SendReport.h"

#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "model/records/FirstName.h"
#include "model/ModelLoopChanges.h"
#include "model/Problems.h"
#include "sending/PerformSend.h"
#include "sending/SendReports.h"
#include "ui/Notifier.h"

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

ErrorSource sendingProblemSource() {
    return ErrorSource{ErrorSource::Kind::sending, QString()};
}

// The headline of a failure sentence, with its full stop: only sentences
// that begin "Didn't send", "Didn't post" or "Didn't comment" have one.
std::optional<QString> failureHeadline(const QString& message) {
    // Any other sentence has no headline to cut, so failureNotice shows it whole as the body.
    static const QLatin1String starts[] = {QLatin1String("Didn't send"), QLatin1String("Didn't post"),
                                           QLatin1String("Didn't comment")};
    if (std::none_of(std::begin(starts), std::end(starts),
                     [&](QLatin1String s) { return message.startsWith(s); }))
        return std::nullopt;
    const qsizetype stop = message.indexOf(u'.');
    // The full stop stays in the headline so that its length is exactly what failureNotice cuts
    // off. Without a full stop the whole message is the headline and the body ends up empty.
    return stop < 0 ? message : message.left(stop + 1);
}

} // namespace

sending::FailureNotice sending::failureNotice(const QString& counterpart, const QString& message) {
    const QString first = firstName(counterpart, QString());
    FailureNotice notice;
    // The title is built from the counterpart, not cut from the message. With first name Ana,
    // "Didn't send to Ana. Try again." gives the title "Didn't send to Ana" and the body "Try
    // again."
    notice.title =
        first.isEmpty() ? QStringLiteral("Didn't send") : QStringLiteral("Didn't send to ") + first;
    const std::optional<QString> headline = failureHeadline(message);
    notice.body = headline ? message.mid(headline->size()).trimmed() : message;
    return notice;
}

QCoro::Task<> sending::finishSend(AppModel& model, std::optional<QString> sentId, QString cardID,
                                  QString closeText, bool alsoToChannel, SlackRef slack, Loop card,
                                  QString activityText) {
    // The report is stored before the card closes; the service hears of it
    // in the background.
    (void)sending::endHeldClaim(model, cardID, SendReport::Step::sent, sentId);
    sending::clearMayHaveGone(model, cardID);
    if (sentId) syncState(model).sentByBrenvix.insert(*sentId);
    // For example, "Replied" with the place "#general" becomes "Replied, and to #general".
    const QString line = alsoToChannel ? closeText + QStringLiteral(", and to ") + slack.place : closeText;
    const bool followUp = card.kind == Loop::Kind::followUp;
    // A follow-up closes without an outcome, since a nudge does not answer anything.
    closeLoop(model, cardID, line, false, true,
              followUp ? std::nullopt : std::optional<Interaction::Outcome>(Interaction::Outcome::answered));
    (void)ai::rememberDraftEdit(model, card);
    ActivityDetails details;
    details.slack = slack;
    // Replaces the timestamp that came in with `slack`, so the activity points at the new post.
    // Without an id the incoming one stays.
    if (sentId) details.slack->ts = *sentId;
    (void)data::recordActivity(model, followUp ? Activity::Kind::nudged : Activity::Kind::replied, card,
                               activityText, details);
    sending::replaySlackRepliesDuringSend(model, cardID);
    sending::markSendingHealthy(model);
    co_return;
}

void sending::sendFailed(AppModel& model, const QString& cardID, const QString& message) {
    // Recorded before the card is looked up, so the problem shows even when the card is gone.
    recordProblem(model, message, sendingProblemSource());
    list::markSendFailed(model, cardID);
    const Loop* card = findLoop(model, cardID);
    if (!card || card->isDemo) return;
    const FailureNotice notice = sending::failureNotice(card->counterpart, message);
    listState(model).notifier->post(QStringLiteral("sendfailed:") + cardID, {}, notice.title, notice.body,
                                    Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

void sending::sendUnconfirmed(AppModel& model, const QString& cardID, const std::optional<QString>& message) {
    const Loop* card = findLoop(model, cardID);
    // Copied before the release, so the original start time survives whatever the release does to
    // the card. `card` is not used after this.
    const Timestamp started = card && card->sendStartedAt ? *card->sendStartedAt : coreState(model).exactNow;
    releaseLoopState(model, cardID);
    if (!hasLoop(model, cardID)) return;
    changeLoop(model, cardID, [&](Loop& loop) {
        loop.sendInterrupted = true;
        loop.sendStartedAt = started;
    });
    // The default wording speaks of Gmail, so a send by another route needs its own message.
    recordProblem(model, message.value_or(QStringLiteral("Gmail didn't confirm this went \u00b7 Check Sent")),
                  sendingProblemSource());
}

} // namespace brx
