#pragma once

// The service's own reading of the user's Gmail, as the settings' advanced
// page shows it: turning it on, how each mailbox is doing, and the messages
// on which its decisions and this computer's differ over the last seven days.

#include "service/ServerDifference.h"
#include "service/ServerInbox.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class AppModel;

namespace service {

// Opens the service's page for letting it read Gmail; none when it was
// opened, else the sentence to show.
QCoro::Task<std::optional<QString>> connectServerReading(AppModel& model);

// How the service reads each mailbox; none without a renewal record (an
// older session counts as not set up) or when the call fails.
QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>> serverInboxes(AppModel& model);

// Asks the service to stop reading the mailbox `address`
// (BrenvixServer::stopReading) after renewing the session. None when the
// service said so, else the sentence to show: that it couldn't be reached,
// or, when the request went and no answer came, that it may have stopped.
QCoro::Task<std::optional<QString>> disconnectServerInbox(AppModel& model, QString address);

// The rows of the differences of the mailbox `address` (exactly that text,
// letter case too), in the service's order; none as for the status.
QCoro::Task<std::optional<std::vector<ServerDifferenceRow>>> serverDifferenceRows(AppModel& model,
                                                                                  QString address);

// The row of `difference`: titled after the first card of the list on its
// Gmail thread.
ServerDifferenceRow serverDifferenceRow(const AppModel& model, const BrenvixServer::ServerDifference& difference);

} // namespace service

} // namespace brx
