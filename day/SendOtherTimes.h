#pragma once

// Mailing the other times proposed for an invitation to the person who sent
// it, from the account the invitation came to, then writing the answer the
// user chose to go with them on the event.

#include "model/Loop.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Sends the proposal of `card` (as it was when its undo window ended) as a
// new mail "Another time for <title>?" and closes the card with what was
// done; every failure is told through the model and leaves the card open
// with its draft and proposal. An earlier send of the card that may have
// gone is looked for in Sent before anything new goes, so the inviter is
// mailed once.
QCoro::Task<> sendOtherTimes(AppModel& model, Loop card);

} // namespace brx::day
