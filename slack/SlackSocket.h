#pragma once

#include "foundation/Clock.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

QCoro::Task<> runSlackSocket(AppModel& model, QString userToken, QString appToken, bool afterLease,
                             CancelToken token);

} // namespace brx::slack
