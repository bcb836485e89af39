#pragma once

// The account a card belongs to, as the leases and the shared list scope it.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::service {

// The account key of a card: for Gmail, its mail reference's account, else
// its promise's; "slack", "github", "granola" or "linear" for those sources;
// for a calendar card, the account part of its id (the second of its
// ":"-separated parts); for the coding agents and added cards, its promise's
// account. None otherwise.
std::optional<QString> accountKey(const Loop& card);

// Whether this computer reads the card's source. Always while the list is
// not shared, and for coding-agent cards. Otherwise by that source's lease
// ("slack:" and the workspace, "github", "granola", "linear"), and never
// for a source not connected here; a mail, calendar or added card by the
// lease "google:" of its account (lower-cased), never when that account is
// not connected here, always when it has no account.
bool readsLoopHere(const AppModel& model, const Loop& card);

} // namespace brx::service
