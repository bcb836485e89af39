// Feeds arbitrary bytes, read as iCalendar text, to the reading of the tasks
// of the desktop's task lists: each VTODO (the component itself, or those of
// a calendar) is read as the data server hands it over, its TZIDs resolved
// by the calendar's own VTIMEZONE components as a task list's zones are.
// Nothing may crash; a task read is open, has its uid as id, and is due at a
// finite time; a due date alone is the start of that day here.

// GLib's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
// Its API may still change between versions; the data server's own headers
// take it as it is too.
#define LIBICAL_GLIB_UNSTABLE_API 1
#include <libical-glib/libical-glib.h>
#pragma pop_macro("signals")

#include "fuzz/FuzzCheck.h"
#include "platform/eds/EdsTaskFields.h"

#include <QDateTime>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace brx;
using fuzz::check;

void readTask(ICalComponent* calendar, ICalComponent* component) {
    // The zones found, held until the task is read.
    std::vector<ICalTimezone*> held;
    const EdsZoneNamed zoneNamed = [calendar, &held](const char* tzid) -> ICalTimezone* {
        ICalTimezone* zone = calendar ? i_cal_component_get_timezone(calendar, tzid) : nullptr;
        if (zone)
            held.push_back(zone);
        return zone;
    };
    const std::optional<RemindersStore::Task> task = openEdsTask(component, zoneNamed);
    for (ICalTimezone* zone : held)
        g_object_unref(zone);
    if (!task)
        return;
    check(i_cal_component_isa(component) == I_CAL_VTODO_COMPONENT);
    check(i_cal_component_get_status(component) != I_CAL_STATUS_COMPLETED);
    const gchar* uid = i_cal_component_get_uid(component);
    check(uid && task->id == QString::fromUtf8(uid));
    check(task->due && std::isfinite(task->due->seconds));
    ICalTime* due = i_cal_component_get_due(component);
    check(due != nullptr);
    if (i_cal_time_is_date(due)) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(task->due->unixSeconds()));
        check(at.date().startOfDay() == at);
    }
    g_object_unref(due);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ICalComponent* top = i_cal_component_new_from_string(text.c_str());
    if (!top)
        return 0;
    if (i_cal_component_isa(top) == I_CAL_VCALENDAR_COMPONENT) {
        for (ICalComponent* c = i_cal_component_get_first_component(top, I_CAL_VTODO_COMPONENT); c;
             c = i_cal_component_get_next_component(top, I_CAL_VTODO_COMPONENT)) {
            readTask(top, c);
            g_object_unref(c);
        }
    } else {
        readTask(nullptr, top);
    }
    g_object_unref(top);
    return 0;
}
