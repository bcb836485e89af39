// The promise work of the sync pass.

#include "model/AppModel.h"

namespace brx {

// Still missing: finding promises in the meeting-notes service's meetings.
QCoro::Task<void> AppModel::findMeetingPromises() { co_return; }

// Still missing: making the plans of promise cards.
QCoro::Task<void> AppModel::planPromises() { co_return; }

} // namespace brx
