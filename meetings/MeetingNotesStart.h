#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

QCoro::Task<> startMeetingNotes(AppModel& model);

} // namespace brx::meetings
