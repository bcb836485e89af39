#pragma once

// Whether the user's reply in Gmail answered only part of what a card asks.

#include "google/EmailMessage.h"
#include "google/GmailClient.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// True when `reply` answered only part of a direct ask of `card` (the card
// then says "You answered part of this"); false otherwise, also when the
// model cannot be asked.
QCoro::Task<bool> replyLeftPartOpen(AppModel& model, Loop card, EmailMessage reply, GmailClient client);

} // namespace brx::google
