#include "model/AppModel.h"

namespace brx {

// Still missing: connecting the meeting-notes service at the service start.
QCoro::Task<> AppModel::startMeetingNotes() { co_return; }

} // namespace brx
