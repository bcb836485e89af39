#pragma once

// The mailboxes the service reads for the user, taken over from the account
// each time it has been loaded.

#include "foundation/Codec.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;
struct BrenvixAccount;

namespace service {

// The list of mailboxes the settings keep: the account's addresses in lower
// case, without repeats, sorted; none on a computer that has Google accounts of its
// own and no mailbox read by the service yet.
TextList serverGmailToKeep(const TextList& accountList, const TextList& googleAccounts,
                           const TextList& serverGmail);

// Puts the account's mailboxes into the settings. The first time a list
// arrives it also takes the first word of the account's name as first name
// (when none is set) and leaves demo mode. While the account says the
// service is not reading yet, it asks the service to, unless the account has
// changed meanwhile; the answer and any failure are dropped.
QCoro::Task<void> takeServerGmail(AppModel& model, BrenvixAccount account);

// "Welcome back, <name>. Your list is here." (without the name when there is
// none).
QString welcomeBackLine(const std::optional<QString>& name);

} // namespace service
} // namespace brx
