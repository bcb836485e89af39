#pragma once

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Runs the next unfinished step of the open hand-off `id`
// (agents/StandIns.cpp).
void continueHandoff(AppModel& model, const QString& id);

} // namespace brx::agents
