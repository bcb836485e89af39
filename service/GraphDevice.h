#pragma once

#include "foundation/Codec.h"
#include "model/records/GraphFact.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// This computer's device id, kept under the user-defaults key "graphDevice":
// made once (a new random UUID, upper-case, with hyphens) and given ever
// after. Without user defaults the id lasts as long as the process.
QString graphDevice(const AppModel& model);

// The facts another computer wrote: those whose device is not this one's
// (compared exactly, letter case included), in order.
std::vector<GraphFact> factsFromOtherMacs(const AppModel& model, const std::vector<GraphFact>& facts);

// The account keys this computer reads itself, lower-case: every Google
// address with its aliases, and "slack", "github", "linear", "granola" for
// the sources connected here.
TextSet ownAccountKeys(const AppModel& model);
// The same without the aliases.
TextSet connectedAccountKeys(const AppModel& model);

// Queues `accountKey` (as given) to be forgotten by the service at the next
// push, and lets that push run without waiting for its pacing. Nothing
// happens without a stored service session unless this computer belonged to
// a service account (the graph state names one): the account is then
// forgotten there once signed in again.
void forgetAccountInGraph(AppModel& model, const QString& accountKey);

// Forgets a disconnected account everywhere it went: queues it for the
// service (forgetAccountInGraph), so that the next push tells the other
// computers and deletes its facts, and drops the interactions recorded
// through it here. Every disconnect and removal of an account calls this,
// with "slack", "github", "linear", "granola" or a Google account's address.
void forgetAccount(AppModel& model, const QString& accountKey);

} // namespace brx::service
