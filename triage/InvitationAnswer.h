#pragma once

// Answering a calendar invitation from its card: the answer waits out its
// undo window on the card, then goes to the organiser through the calendar
// of the account the invitation came to (sending::answerInvitation).

#include "foundation/APIError.h"
#include "model/MailRefs.h"

#include <QString>
#include <optional>
#include <utility>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Queues `answer` on the open invitation card `id`: the card counts down its
// 8 seconds in `sending` with the answer kept in `rsvp`, the focus moves on
// and the send sound plays. Any other card, or one already answering, is
// left alone.
void queueInvitationAnswer(AppModel& model, const QString& id, RSVP answer);

// What the card closes with once `answer` went ("Accepted", ...).
QString invitationAnsweredText(RSVP answer);
// How the history names the answer ("Accept", ...).
QString invitationAnswerActivityText(RSVP answer);

// The problem shown when answering an invitation failed: a missing calendar
// write permission is explained in plain words. `mayHaveArrived`: no answer
// came back and it could not be read whether the calendar took it, so the
// user is told it may already be there.
QString inviteAnswerProblemText(const RequestError& error, bool mayHaveArrived = false);

} // namespace brx::triage
