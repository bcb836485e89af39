#pragma once

// The line that opens the day's texts after the user was away for more than
// a day: what closed on its own and what is new since.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// "Since Friday, 2 closed on their own and 1 new needs you." when the last
// day plan was started two or more days ago; none when it was started today
// or yesterday, was never started, or in demo mode. Counts what closed on
// its own and the new cards of the needs-you list since the wind-down time
// of the day the last plan was started. Reads the model, changes nothing.
std::optional<QString> closedWhileAwayLine(AppModel& model);

} // namespace brx::day
