#pragma once

// Automatic replies: out-of-office answers and other mail a program sent in
// answer to the user's, which never count as a person's answer.

#include "google/EmailMessage.h"

namespace brx::triage {

// An automatic reply, told by its headers (Auto-Submitted other than "no",
// X-Autoreply, X-Autorespond, X-Auto-Response-Suppress, a Precedence of
// auto_reply, bulk or junk) or by a subject that opens like an out-of-office
// answer in one of several languages.
bool isAutoReply(const EmailMessage& message);

} // namespace brx::triage
