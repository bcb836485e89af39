// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "capture/PendingNotes.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: taking up the pending meeting-notes work of note taking.
QCoro::Task<void> capture::readPendingMeetingNotes(AppModel&) { co_return; }

} // namespace brx
