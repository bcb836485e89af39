#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

QCoro::Task<> startCustomConnectors(AppModel& model);

} // namespace brx::connectors
