#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// Note taking (capture/StandIns.cpp).
QCoro::Task<void> readPendingMeetingNotes(AppModel& model);

} // namespace brx::capture
