// Telling the user that the work on a fix is ready to look at.

#include "trackers/FixNotes.h"
#include "trackers/FixTexts.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "trackers/FixCards.h"
#include "ui/Notifier.h"
#include <memory>
#include <optional>

namespace brx {

namespace {

// The card is ready again: new on the list, out of any snooze, and its
// cloud run's ready time set the first time.
void markFixReady(AppModel& model, const QString& id) {
    const Timestamp now = coreState(model).exactNow;
    changeLoop(model, id, [&](Loop& loop) {
        loop.addedAt = now;
        loop.snoozedUntil.reset();
        loop.setAsideForThem.reset();
        if (loop.promise && loop.promise->cloudRun && !loop.promise->cloudRun->readyAt)
            loop.promise->cloudRun->readyAt = now;
    });
}

} // namespace

QString trackers::fixReadyBody(const Loop& loop) {
    if (loop.promise && loop.promise->pullRequest)
        return QStringLiteral("Review #") + QString::number(loop.promise->pullRequest->number) +
               QStringLiteral(" on GitHub. Brenvix never merges.");
    const QString agent = loop.promise && loop.promise->cloudRun ? loop.promise->cloudRun->agentName
                                                                  : QStringLiteral("The agent");
    return agent + QStringLiteral(" pushed a branch. Open the pull request page to review it.");
}

void trackers::announceFixReady(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    if (!found || found->status != Loop::Status::open || !isUnmergedFix(*found))
        return;
    if (!found->promise->pullRequest && !pullRequestPage(*found))
        return;
    const Loop card = *found;
    markFixReady(model, id);
    // Under the card's id: a later notice of the same card replaces this one
    // on the desktop. Muted with the notices from meetings, and asking
    // quietly while the user is in a meeting (the notifier decides both).
    if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier)
        notifier->post(id, {}, fixReadyTitle(card), fixReadyBody(card), Notifier::Weight::needsYou,
                       NotifierKind::fromMeetings, std::nullopt);
}

} // namespace brx
