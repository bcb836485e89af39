#pragma once

// The open stretches of the user's calendar that a reply may offer.

#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The open stretches of the coming days a reply to a card judged `judgment`
// may offer; `introduction` when the reply answers an introduction. Never
// fails: nothing found gives none (day/StandIns.cpp until the free-time
// search is built).
QCoro::Task<std::vector<DateInterval>> openTimes(AppModel& model, std::optional<Judgment> judgment,
                                                 bool introduction);

} // namespace brx::day
