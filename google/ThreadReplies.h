#pragma once

// The reply habits a sent-mail thread shows: who answered the user, and
// when.

#include "model/records/EmailMessage.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Records, for a thread that needs no follow-up, the first answer to the
// user's latest own message as an interaction of its writer.
void noteThreadReplies(AppModel& model, const std::vector<EmailMessage>& thread, const QString& account);

} // namespace brx::list
