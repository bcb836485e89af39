// The fields of one task of Evolution Data Server.

// GLib's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
// Its API may still change between versions; the data server's own headers
// take it as it is too.
#define LIBICAL_GLIB_UNSTABLE_API 1
#include <libical-glib/libical-glib.h>
#pragma pop_macro("signals")

#include "platform/eds/EdsTaskFields.h"

#include <QDate>
#include <QDateTime>

namespace brx {

namespace {

// Sorts the due time into four cases, tried in this order: a bare date, UTC, a named zone, and
// last a time without a usable zone. A null or invalid time leaves `at` empty but still reaches
// the unref at the end.
std::optional<Timestamp> dueOf(ICalComponent* component, const EdsZoneNamed& zoneNamed) {
    ICalTime* due = i_cal_component_get_due(component);
    if (!due)
        return std::nullopt;
    std::optional<Timestamp> at;
    if (!i_cal_time_is_null_time(due) && i_cal_time_is_valid_time(due)) {
        const QDate day(i_cal_time_get_year(due), i_cal_time_get_month(due), i_cal_time_get_day(due));
        if (i_cal_time_is_date(due)) {
            // The day starts by the local clock, and not at 00:00 where a clock change skips
            // midnight.
            if (day.isValid())
                at = Timestamp::fromUnixSeconds(double(day.startOfDay().toSecsSinceEpoch()));
        } else {
            ICalTimezone* zone = nullptr;
            if (i_cal_time_is_utc(due)) {
                zone = i_cal_timezone_get_utc_timezone();
            } else if (ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_DUE_PROPERTY)) {
                if (ICalParameter* tzid = i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER)) {
                    const gchar* name = i_cal_parameter_get_tzid(tzid);
                    // The list's own definition wins over the built-in one. When neither knows the
                    // name, `zone` stays null and the time is read as local: 09:00 becomes 09:00
                    // here.
                    if (name && !(zone = zoneNamed(name)))
                        zone = i_cal_timezone_get_builtin_timezone(name);
                    g_object_unref(tzid);
                }
                g_object_unref(property);
            }
            if (zone) {
                // The clock time counts in `zone`: 09:00 in a zone two hours ahead of UTC gives
                // 07:00 UTC.
                at = Timestamp::fromUnixSeconds(double(i_cal_time_as_timet_with_zone(due, zone)));
            } else {
                const QDateTime local(day, QTime(i_cal_time_get_hour(due), i_cal_time_get_minute(due),
                                                 i_cal_time_get_second(due)));
                if (local.isValid())
                    at = Timestamp::fromUnixSeconds(double(local.toSecsSinceEpoch()));
            }
        }
    }
    g_object_unref(due);
    return at;
}

bool isDone(ICalComponent* component) {
    if (i_cal_component_get_status(component) == I_CAL_STATUS_COMPLETED)
        return true;
    // The property's presence is enough; its value is not read.
    ICalProperty* completed = i_cal_component_get_first_property(component, I_CAL_COMPLETED_PROPERTY);
    if (!completed)
        return false;
    g_object_unref(completed);
    return true;
}

} // namespace

std::optional<RemindersStore::Task> openEdsTask(ICalComponent* component, const EdsZoneNamed& zoneNamed) {
    if (i_cal_component_isa(component) != I_CAL_VTODO_COMPONENT || isDone(component))
        return std::nullopt;
    const gchar* uid = i_cal_component_get_uid(component);
    if (!uid)
        return std::nullopt;
    // Comes after the cheaper checks, since `zoneNamed` may make a blocking call to the data
    // server. `EdsReminders` dereferences `due` unchecked, so a task must not leave here without
    // one.
    const std::optional<Timestamp> due = dueOf(component, zoneNamed);
    if (!due)
        return std::nullopt;
    const gchar* summary = i_cal_component_get_summary(component);
    // `fromUtf8` copies both strings, so the task outlives the component. A missing summary gives
    // an empty title.
    return RemindersStore::Task{QString::fromUtf8(uid), summary ? QString::fromUtf8(summary) : QString(), due};
}

} // namespace brx
