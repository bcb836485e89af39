#pragma once

// Answering a calendar invitation from its card.

#include "model/MailRefs.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Answers the open invitation card `id` with `answer`: the answer goes out
// once its undo window has passed; other cards are left alone
// (triage/InvitationAnswer.cpp).
void answerInvitation(AppModel& model, const QString& id, RSVP answer);

} // namespace brx::triage
