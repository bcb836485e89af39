#pragma once

#include <QCoro/QCoroTask>
#include "service/BrenvixServer.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// Sync with the service and across computers (service/CrossMacSync.cpp).
// True when the one list is shared through the service.
bool sharesListWithService(const AppModel& model);
// True unless the list is shared and another computer holds an unexpired
// lease of `sourceKey` ("google:" + address, "github", "linear", "granola").
bool mayReadSource(const AppModel& model, const QString& sourceKey);
// None when this computer may read `sourceKey`; else the name of the
// computer whose lease holds it, or "another computer" when the lease names
// none.
std::optional<QString> leaseHolderName(const AppModel& model, const QString& sourceKey);
// Whether the service holds the lease `key` ("google:<address>",
// "slack:<team>", "linear"): the list is shared, and the lease is the
// service's, not this computer's, and has not ended.
bool serviceHoldsLease(const AppModel& model, const QString& key);
// Whether the service reads the mailbox of any connected Google account.
bool serviceReadsGmail(const AppModel& model);
// The scopes this computer asks leases for, in order: "google:" plus each
// connected Google address (lower-case), "slack:" plus the workspace,
// "github", "linear", "granola", and "holds" with a Google account.
std::vector<QString> wantedLeaseKeys(const AppModel& model);
// Leases are asked for at most this often (seconds), unless forced.
inline constexpr double kLeasesEvery = 60;
// Asks the service who reads which source: at most once a minute unless
// `force`, one refresh at a time (a caller that comes while one runs waits
// for it), at most two requests (the leases and the sources the service
// reads itself). `sourceLeases` is replaced only when every call worked; it
// is emptied while the list is not shared.
QCoro::Task<void> refreshSourceLeases(AppModel& model, bool force);
// `leases` with an entry for each of `addresses` the service reads itself
// (`serverReads`, letter case aside) that has none: not this computer's,
// held by "Brenvix", until `expiresAt`, read by the service.
std::map<QString, BrenvixServer::SourceLease>
withServerReadLeases(std::map<QString, BrenvixServer::SourceLease> leases, const std::vector<QString>& serverReads,
                     const TextList& addresses, Timestamp expiresAt);
// Reads what the user's other computers wrote since the cursor (the whole
// graph first on a computer without one) and applies it in one step.
QCoro::Task<void> pullGraph(AppModel& model);
// Completes the shared Slack cards that came without their message's text,
// looking them up in Slack with the stored token (placeholder titles
// without one).
QCoro::Task<void> readSharedSlackText(AppModel& model);
QCoro::Task<void> pushGraph(AppModel& model);
// Before a sign-out ends the session `token`: the service of that account
// forgets the accounts disconnected here and still waiting in `forgets`,
// with a notice to the other computers first while the list was `shared`.
QCoro::Task<void> forgetAccountsBeforeSignOut(AppModel& model, QString token, bool shared);
// Starts the graph sync afresh: clears its pause and its last push and pull
// times, then runs a pull and then a push at once in a main-thread task of
// its own (each waits for a pull or push under way rather than overlapping
// it). The failure count stays, so a failure again pauses longer.
void syncNow(AppModel& model);
// The line the source health shows for graph sync: "Not syncing with your
// iPhone since " and when it stopped while a sync problem is set, else the
// clock sentence while this computer's clock runs ahead, else none.
std::optional<QString> syncStatusLine(const AppModel& model);

} // namespace brx::service
