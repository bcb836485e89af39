#pragma once

// What the reading of each source decided, passed between the computers that
// share one list: built for the push from this computer's state, taken in
// from the facts of the computer that reads the source.

#include "model/records/FollowUpWait.h"
#include "model/records/GraphFact.h"
#include "model/records/GraphOneList.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The entries of `waits` whose account is `account`, letter case aside,
// under their own keys.
TextMap<FollowUpWait> followUpWaitsOfAccount(const TextMap<FollowUpWait>& waits, const QString& account);

// The reading state of Google account `account` (lower case): its read
// horizon and last read when it is connected, its waits, its newest 100 rule
// judgments listed by id, and its aliases checked again.
GoogleScanState googleScanState(const AppModel& model, const QString& account);
// The meeting notes' checks: the promise checks and settled checks whole.
GranolaScanState granolaScanState(const AppModel& model);

// Takes in a pulled "scan" fact of another computer. A "forgotten:" fact
// forgets the account (deleted or not); otherwise a deleted fact, the state
// of a source this computer reads itself, a body that does not read and an
// account not connected here change nothing.
void applyScanFact(AppModel& model, const GraphFact& fact);

// Another computer forgot `account`: while it is still connected here, its
// cards and endings no longer count as pushed (the next push sends them
// again); otherwise its cards other than samples leave the list, with their
// notifications and parked copies.
void forgetAccountCards(AppModel& model, const QString& account);

} // namespace brx::service
