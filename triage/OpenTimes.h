#pragma once

// The open stretches of the user's calendar that a reply may offer.

#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <set>
#include <vector>

namespace brx {
class AppModel;
struct Preferences;
} // namespace brx

namespace brx::day {

// The meeting window: `from` and `until` in minutes after midnight, and the
// meeting days as weekday numbers counted from Sunday (1) to Saturday (7).
struct MeetingWindow {
    int from = 0;
    int until = 0;
    std::set<int> days;
    friend bool operator==(const MeetingWindow&, const MeetingWindow&) = default;
};

// The settings' meeting hours (the working day when they are not set or do
// not make a window) and meeting days (Monday to Friday when none are set).
MeetingWindow meetingWindow(const Preferences& prefs);

// Up to three open times of an hour, one a day, that a reply to a message
// judged `judgment` may offer: only for a judgement of kind "schedule" or
// when `askedFor` (the caller wants times whatever the judgement), with open
// times offered in the settings, data sharing agreed and a Google account.
// Never fails: nothing found, or a calendar that could not be read, gives
// none.
QCoro::Task<std::vector<DateInterval>> openTimes(AppModel& model, std::optional<Judgment> judgment, bool askedFor);

} // namespace brx::day
