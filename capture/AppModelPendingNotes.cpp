// Note taking's part of the sync pass.

#include "model/AppModel.h"

namespace brx {

// Still missing: taking up the pending meeting-notes work of note taking.
QCoro::Task<void> AppModel::readPendingMeetingNotes() { co_return; }

} // namespace brx
