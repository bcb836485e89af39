#pragma once

// The messages the user starred in Gmail lately that the system has not
// handled yet: the inbox read of each account adds them to what it reads.

#include "google/GmailClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// At most 25 starred messages of the last 30 days that others sent to
// `account`, newest first, with neither a "star:" key in `processedIDs` nor
// a card standing on them (starIsNew). Reads pages of 100 and stops at 25
// new ones or after 500 seen. A failed page gives nothing at all and is
// recorded as a problem of the account while it is still connected.
QCoro::Task<std::vector<GmailClient::MessageRef>> starredToRead(AppModel& model, GmailClient client,
                                                                 QString account);

} // namespace brx::google
