#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

QCoro::Task<> loadGoogleAccounts(AppModel& model);

} // namespace brx::google
