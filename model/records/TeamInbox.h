#pragma once

// Mail that reached the user through a shared role address (support@,
// sales@ … at the user's domain, or a role alias the account receives):
// which address it came through, and the list of such replies.

#include "foundation/Codec.h"
#include "model/records/EmailMessage.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The local part and the domain of an address split at its first "@";
// none unless exactly two non-empty pieces remain.
std::optional<std::pair<QString, QString>> splitAddress(const QString& address);

// The role address, lowercased, through which the mail came, or none for
// personal mail. `ownAddresses`: the reading account's address and every
// address and alias of the user; `accountAddresses`: the connected
// accounts' own addresses and the reading one. Mail to an account's own
// address, or to a personal alias, is personal; otherwise the first role
// recipient that is the user's own or at the user's domain, or, when no
// recipient at all is the user's (a group or a blind copy), the first role
// recipient. Elsewhere also called teamInboxOf.
std::optional<QString> teamInbox(const EmailMessage& message, const TextList& ownAddresses,
                                 const TextList& accountAddresses);

// The open replies that came through a team inbox, highest rank first
// (equal ranks in list order).
std::vector<Loop> teamInboxCards(const AppModel& model);
// The same cards as places in the model's loops, good until the list changes.
std::vector<const Loop*> teamInboxPointers(const AppModel& model);
// Their heading: the one inbox's address, else "Team inboxes" ("Team inbox"
// when the one address is blank).
QString teamInboxTitle(const AppModel& model);

} // namespace brx::triage
