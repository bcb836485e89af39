#pragma once

// What the user's meeting notes with a card's person give a reply.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Background for a reply to `card` from the user's meeting notes with its
// person; none when there is none (meetings/StandIns.cpp until the notebook
// is built).
QCoro::Task<std::optional<QString>> meetingBackground(AppModel& model, Loop card);

} // namespace brx::meetings
