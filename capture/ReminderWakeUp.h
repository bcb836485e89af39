#pragma once

// What comes back when a person writes: the reminders the user tied to
// their next message, and the cards set aside until they write.

#include "foundation/Timestamp.h"
#include "model/records/Person.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// `person` wrote at `at` in `source` ("Slack", "email"): the cards set aside
// for them and the reminders waiting for them to write come up, and the
// user is told they came back because the person wrote.
void bringUpReminders(AppModel& model, const Person& person, const QString& source, Timestamp at);

} // namespace brx::capture
