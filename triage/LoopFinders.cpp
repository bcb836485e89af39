// The finders and closers the sync pass runs once Google has been read.

#include "triage/LoopFinders.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: the gone-quiet finder over the user's sent mail ("quiet:"
// cards).
QCoro::Task<void> triage::findGoneQuiet(AppModel&) { co_return; }

// Still missing: recruiting candidates waiting on a next step ("candidate:"
// cards).
QCoro::Task<void> triage::checkCandidates(AppModel&) { co_return; }

// Still missing: letting go of waits that stayed quiet for weeks.
void triage::letGoQuietWaits(AppModel&) {}

} // namespace brx
