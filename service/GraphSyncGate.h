#pragma once

// Whether graph sync may talk to the service now, and the bookkeeping with
// which every graph pull and push ends.

#include "foundation/APIError.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The service session token while graph sync may run: a session is stored,
// the samples are off, the user agreed to share data at version 2 or later,
// and no pause lies ahead (a pause ending now has ended). Reads the secret
// from the in-memory copy, never the keychain.
std::optional<QString> graphSyncSession(const AppModel& model);

// A pull or push completed: the failure count, the pause and the problem go,
// and the sync source counts as working.
void noteGraphSyncWorked(AppModel& model);

// A pull or push stopped on `error`: the body memo is emptied; the service's
// "not set up" answer pauses a day and counts nothing; any other failure
// pauses 60 s doubling up to an hour, and becomes the problem shown (its
// start kept from the run's first failure).
void noteGraphSyncFailed(AppModel& model, const RequestError& error);
// The pause after `failures` failures in a row (seconds).
double graphSyncPause(qint64 failures);

// The service's answer that graph sync is not set up for the user: a 503
// from "Brenvix" whose body is a JSON object with "error": "not_set_up".
bool isServiceNotSetUp(const RequestError& error);

} // namespace brx::service
