// The send of an invitation answer once its undo window has passed: the
// answer goes through the calendar of the account the invitation came to.

#include "data/ActivityLog.h"
#include "foundation/Text.h"
#include "google/CalendarClient.h"
#include "model/AppModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "sending/PerformSend.h"
#include "triage/InvitationAnswer.h"
#include "triage/Invitations.h"

namespace brx {

QCoro::Task<> sending::answerInvitation(AppModel& model, Loop card) {
    const std::optional<triage::InviteParts> parts = triage::inviteParts(card.id);
    if (!parts || !card.rsvp) {
        model.releaseLoopState(card.id);
        co_return;
    }
    const QString address = lowercased(parts->account);
    std::optional<GoogleAccount> account;
    for (const GoogleAccount& a : model.sources().googleAccounts())
        if (a.email && lowercased(*a.email) == address) {
            account = a;
            break;
        }
    if (!account) {
        model.releaseLoopState(card.id);
        co_return;
    }
    const RSVP answer = *card.rsvp;
    const std::shared_ptr<CalendarClient> client = calendarClient(model, *account);
    const std::expected<void, WriteFailure> answered = co_await client->respond(parts->eventId, answer);

    // The card may have gone, or been changed, while the answer was out.
    if (!answered) {
        const bool listed = model.hasLoop(card.id);
        model.releaseLoopState(card.id);
        if (listed)
            model.recordProblem(triage::inviteAnswerProblemText(answered.error().error, answered.error().mayHaveArrived),
                                ErrorSource{ErrorSource::Kind::sending, QString()});
        co_return;
    }
    model.closeLoop(card.id, triage::invitationAnsweredText(answer), false, true, std::nullopt);
    (void)data::recordActivity(model, Activity::Kind::answered, card, triage::invitationAnswerActivityText(answer));
    sending::markSendingHealthy(model);
}

} // namespace brx
