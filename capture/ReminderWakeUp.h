#pragma once

// The reminders the user tied to a person's next message: brought up when
// that person writes.

#include "foundation/Timestamp.h"
#include "model/records/Person.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// `person` wrote at `at` in `source` ("Slack"); the reminders waiting for
// them to write come up. Reports nothing back.
void bringUpReminders(AppModel& model, const Person& person, const QString& source, Timestamp at);

} // namespace brx::capture
