#pragma once

// The fields of one task as Evolution Data Server hands it over: an iCalendar
// VTODO component, read into the reminders store's task. The data is another
// program's (any app may write a task list), so every field is read with
// care.

#include "platform/RemindersStore.h"

#include <functional>
#include <optional>

typedef struct _ICalComponent ICalComponent;
typedef struct _ICalTimezone ICalTimezone;

namespace brx {

// The zone a task's due time names by its TZID: the task list's own zone of
// that name, else none (libical's built-in zone of the name is tried then).
using EdsZoneNamed = std::function<ICalTimezone*(const char* tzid)>;

// The task of a VTODO component that is not done (neither its status
// COMPLETED nor a COMPLETED time) and has a uid and a due time; none for any
// other component. A due date alone is the start of that day here; a
// floating time is read here; a time of a zone in that zone.
std::optional<RemindersStore::Task> openEdsTask(ICalComponent* component, const EdsZoneNamed& zoneNamed);

} // namespace brx
