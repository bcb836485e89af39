#include "google/PartialReply.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: asking the AI model whether the reply left part of the ask
// open. Until it exists every reply counts as a whole answer.
QCoro::Task<bool> google::replyLeftPartOpen(AppModel&, Loop, EmailMessage, GmailClient) { co_return false; }

} // namespace brx
