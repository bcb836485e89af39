#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ui {

// ---- Services the start calls (stand-ins in their areas' folders until
// those areas are built).
QCoro::Task<> checkMenuBarIconHidden(AppModel& model);

} // namespace brx::ui
