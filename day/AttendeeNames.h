#pragma once

// How the day's texts name the people of a meeting.

#include "model/records/Meeting.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The attendees' first names as the locale's "and" list under five, else
// the three with most open items with them, " and ", N, " others".
// `locale` is an ICU locale name; empty for the user's.
QString attendeeNames(const AppModel& model, const Meeting::AttendeeList& attendees, const QString& locale = {});

} // namespace brx::day
