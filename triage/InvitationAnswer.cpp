/*
 * Queues the user's answer to a calendar invitation and supplies the words shown for it. Queueing
 * only starts the countdown on the card. The closing text, the history text and the failure text
 * depend on their arguments alone and read nothing from the model.
 */
#include "triage/InvitationAnswer.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ProblemTexts.h"
#include "state/Preferences.h"
#include "ui/Sounds.h"

namespace brx {

void triage::queueInvitationAnswer(AppModel& model, const QString& id, RSVP answer) {
    const Loop* card = findLoop(model, id);
    // A card that is gone, comes from another source or has left `open` stops here, before the
    // plan, the focus or the sound is touched.
    if (!card || card->source != Loop::Source::calendar || card->status != Loop::Status::open)
        return;
    if (isPlanDue(model)) markPlanStarted(model);
    focusNextAfter(model, id);
    // The answer counts down like a reply: 8 seconds in `sending`.
    // An earlier failed answer stays marked until this one goes.
    list::startRSVPCountdown(model, id, answer);
    if (coreState(model).prefs().softSounds) Sounds::shared().play(Sounds::Cue::send, coreState(model).exactNow);
}

QString triage::invitationAnsweredText(RSVP answer) {
    switch (answer) {
    case RSVP::accepted: return QStringLiteral("Accepted");
    case RSVP::tentative: return QStringLiteral("Answered maybe");
    case RSVP::declined: return QStringLiteral("Declined");
    }
    // Reached only when `answer` holds a value outside the three cases; it then reads as accepted.
    return QStringLiteral("Accepted");
}

QString triage::invitationAnswerActivityText(RSVP answer) {
    switch (answer) {
    case RSVP::accepted: return QStringLiteral("Accept");
    case RSVP::tentative: return QStringLiteral("Maybe");
    case RSVP::declined: return QStringLiteral("Decline");
    }
    return QStringLiteral("Accept");
}

QString triage::inviteAnswerProblemText(const RequestError& error, bool mayHaveArrived) {
    // Tested before the permission case: while the outcome is unknown, wording that says the
    // answer failed could be false, so `error` is not looked at.
    if (mayHaveArrived)
        return QStringLiteral("Your answer may already have reached Google Calendar: Google didn't confirm it and "
                              "Brenvix couldn't check.");
    if (lacksGooglePermission(error))
        return QStringLiteral("Brenvix can't answer invitations yet: your Google connection only lets it read your "
                              "calendar. Reconnect Google in Settings \u2192 Accounts to allow it.");
    return QStringLiteral("Couldn't answer the invitation: ") + tryAgainByHand(describe(error));
}

} // namespace brx
