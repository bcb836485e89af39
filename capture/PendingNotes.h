#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The catch-up pass of the reading of recorded calls
// (capture/CallCommitments.h), over the app's meetings folder.
QCoro::Task<void> readPendingMeetingNotes(AppModel& model);

} // namespace brx::capture
