#pragma once

#include "model/MailRefs.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// Finders and closers (triage/LoopFinders.cpp).
// Runs the invitation-clash check for the item `id`: what on the calendar
// the invitation's time clashes with goes into the model's clashes.
QCoro::Task<void> checkInviteClash(AppModel& model, QString id);

} // namespace brx::triage
