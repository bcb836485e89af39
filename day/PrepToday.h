#pragma once

// The meetings still to prep for today: those yet to start today with a
// guest from outside, each with a one-line label, and one sentence over them
// for the day plan and the morning plan posted to Slack. Read anew on every
// call from the model (main thread); nothing is kept.

#include "model/records/Meeting.h"
#include "model/records/PrepTarget.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The meetings of today yet to start, not demo ones, with an outside guest;
// none in demo mode.
std::vector<Meeting> prepTodayMeetings(const AppModel& model);
// "<title, cut at 60> with <names not in the title> at <short time>": the
// names are the guests' companies, else their first names, each once.
QString prepRowLine(const AppModel& model, const Meeting& meeting);
// "1 meeting to prep for: <label>." or "N meetings to prep for: <labels as
// an and-list>."; none without such a meeting.
std::optional<QString> prepTodayLine(const AppModel& model);
// Whether the target is one of those meetings.
bool isInPrepToday(const AppModel& model, const PrepTarget& target);

// The day plan's views of what goes to coding agents today (the rows that
// start a meeting's prep, and the started-fixes line), which live above this
// area: each maker gives the object its view draws. The composition root
// sets them; unset, the plan shows neither.
struct PlanAgentViews {
    std::function<QObject*(AppModel&, QObject* parent)> prepRows;
    std::function<QObject*(AppModel&, QObject* parent)> startedFixes;
};
PlanAgentViews& planAgentViews();

// Whether `text` holds `part`, letters compared at secondary strength in the
// locale: case aside, accents counted ("Jose" does not hold "José").
bool containsLoosely(const QString& text, const QString& part);

} // namespace brx::day
