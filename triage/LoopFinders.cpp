// The finders and closers the sync pass runs once Google has been read.

#include "triage/LoopFinders.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/Loop.h"

namespace brx {

// Still missing: letting go of waits that stayed quiet for weeks.
void triage::letGoQuietWaits(AppModel&) {}

} // namespace brx
