#pragma once

// Sending the reply of a card that answers a mail (a reply or a follow-up
// with a Gmail reference).

#include "model/Loop.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Builds the reply, claims it at the service, sends it through the Gmail
// account of the card and confirms it in Sent; the card closes with its sent
// line, or is marked unsure or failed.
QCoro::Task<> sendGmailReply(AppModel& model, Loop card);
// Asks the service to send the card's draft (it sends for the card's
// mailbox alone); when the service answers that this computer sends, the
// reply goes as sendGmailReply.
QCoro::Task<> sendGmailReplyThroughService(AppModel& model, Loop card);

} // namespace brx::sending
