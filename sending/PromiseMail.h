#pragma once

// Sending the mail that keeps a promise: a reply or new mail to the person it
// was made to, or the two steps of an introduction (asking, then introducing
// or declining).

#include "model/Loop.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Sends the card's promise or introduction mail from the promise's Google
// account; the card closes, stays open waiting for an answer (an
// introduction ask), or is marked unsure or failed.
QCoro::Task<> sendPromiseMail(AppModel& model, Loop card);

} // namespace brx::sending
