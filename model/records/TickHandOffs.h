#pragma once

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// Work the tick hands to a main-thread task of its own. The defaults are the
// model's own operations; tests replace them to watch what was started.
struct TickHandOffs {
    std::function<QCoro::Task<>(AppModel&, QString id)> performSend;
    std::function<QCoro::Task<>(AppModel&, QString card, DateInterval slot, std::optional<Meeting> moving)>
        completeBooking;
    std::function<QCoro::Task<>(AppModel&)> takePhoneCaptures;
    // What follows the morning note: the summary by the chosen channel and
    // the plan posted to Slack; each answers whether it went.
    std::function<QCoro::Task<bool>(AppModel&)> sendMorningSummary;
    std::function<QCoro::Task<bool>(AppModel&)> postMorningPlanToSlack;
    // One pass over the agent starts the service holds.
    std::function<QCoro::Task<>(AppModel&)> takeAgentStarts;
};
TickHandOffs defaultTickHandOffs();

} // namespace brx::shell
