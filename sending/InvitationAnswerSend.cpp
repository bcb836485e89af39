// The send of an invitation answer once its undo window has passed: the
// answer goes through the calendar of the account the invitation came to.

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "google/CalendarClient.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "sending/PerformSend.h"
#include "triage/InvitationAnswer.h"
#include "triage/Invitations.h"
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

// Takes the card by value, since the coroutine goes on after its caller has returned. An answer
// that can't be sent only releases the card's state; a failed one releases it and may show a
// problem; a successful one closes the card.
QCoro::Task<> sending::answerInvitation(AppModel& model, Loop card) {
    const std::optional<triage::InviteParts> parts = triage::inviteParts(card.id);
    if (!parts || !card.rsvp) {
        releaseLoopState(model, card.id);
        co_return;
    }
    const QString address = lowercased(parts->account);
    std::optional<GoogleAccount> account;
    for (const GoogleAccount& a : sourcesState(model).googleAccounts())
        if (a.email && lowercased(*a.email) == address) {
            // A copy, so nothing points into the account list during the wait below.
            account = a;
            break;
        }
    if (!account) {
        releaseLoopState(model, card.id);
        co_return;
    }
    const RSVP answer = *card.rsvp;
    // Held here so that the client lives until its reply is in.
    const std::shared_ptr<CalendarClient> client = calendarClient(model, *account);
    const std::expected<void, WriteFailure> answered = co_await client->respond(parts->eventId, answer);

    // The card may have gone, or been changed, while the answer was out.
    if (!answered) {
        // Asked before the release, so that the release can't affect it. For a card no longer
        // listed the failure is not shown.
        const bool listed = hasLoop(model, card.id);
        releaseLoopState(model, card.id);
        if (listed)
            recordProblem(
                model,
                triage::inviteAnswerProblemText(answered.error().error, answered.error().mayHaveArrived),
                ErrorSource{ErrorSource::Kind::sending, QString()});
        co_return;
    }
    // Reached only once the calendar took the answer, so neither the closed card nor the activity
    // entry can claim an answer that failed.
    closeLoop(model, card.id, triage::invitationAnsweredText(answer), false, true, std::nullopt);
    (void)data::recordActivity(model, Activity::Kind::answered, card, triage::invitationAnswerActivityText(answer));
    sending::markSendingHealthy(model);
}

} // namespace brx
