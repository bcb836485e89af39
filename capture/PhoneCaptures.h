#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The lines captured on the phone (capture/StandIns.cpp).
QCoro::Task<> takePhoneCaptures(AppModel& model);

} // namespace brx::capture
