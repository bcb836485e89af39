/*
 * Turns a UTC offset into a named time zone by testing candidates against the offset they show at
 * one given moment, so daylight-saving time is part of the match. The user's own zone is tried
 * first, then the zone of the address's country domain, then a fixed list. A later source is
 * reached when the earlier ones don't show the offset. The tables are constant data, and nothing
 * else is kept between calls.
 */
#include "triage/TimeZoneForOffset.h"

#include "foundation/Text.h"

#include <QDateTime>
#include <QHash>
#include <array>
#include <cmath>
#include <utility>

namespace brx::triage {

namespace {

// Last domain label -> the zone most of that country lives in.
const QHash<QString, QByteArray>& timeZoneByCountryDomain() {
    // Built once, at the first call, and shared by later calls; C++ makes the start-up of a
    // function's static variable thread-safe.
    static const QHash<QString, QByteArray> table = [] {
        // The count is written out, so it has to change with the rows: one too low doesn't
        // compile, one too high adds an empty pair to the table.
        constexpr std::array<std::pair<const char*, const char*>, 50> rows{{
            {"br", "America/Sao_Paulo"},   {"ar", "America/Argentina/Buenos_Aires"},
            {"mx", "America/Mexico_City"}, {"co", "America/Bogota"},
            {"cl", "America/Santiago"},    {"pe", "America/Lima"},
            {"uk", "Europe/London"},       {"ie", "Europe/Dublin"},
            {"pt", "Europe/Lisbon"},       {"de", "Europe/Berlin"},
            {"fr", "Europe/Paris"},        {"es", "Europe/Madrid"},
            {"it", "Europe/Rome"},         {"nl", "Europe/Amsterdam"},
            {"be", "Europe/Brussels"},     {"ch", "Europe/Zurich"},
            {"at", "Europe/Vienna"},       {"se", "Europe/Stockholm"},
            {"no", "Europe/Oslo"},         {"dk", "Europe/Copenhagen"},
            {"pl", "Europe/Warsaw"},       {"cz", "Europe/Prague"},
            {"fi", "Europe/Helsinki"},     {"ee", "Europe/Tallinn"},
            {"gr", "Europe/Athens"},       {"ro", "Europe/Bucharest"},
            {"ua", "Europe/Kyiv"},         {"tr", "Europe/Istanbul"},
            {"il", "Asia/Jerusalem"},      {"ng", "Africa/Lagos"},
            {"za", "Africa/Johannesburg"}, {"ke", "Africa/Nairobi"},
            {"eg", "Africa/Cairo"},        {"ae", "Asia/Dubai"},
            {"pk", "Asia/Karachi"},        {"in", "Asia/Kolkata"},
            {"bd", "Asia/Dhaka"},          {"th", "Asia/Bangkok"},
            {"vn", "Asia/Ho_Chi_Minh"},    {"sg", "Asia/Singapore"},
            {"my", "Asia/Kuala_Lumpur"},   {"id", "Asia/Jakarta"},
            {"ph", "Asia/Manila"},         {"cn", "Asia/Shanghai"},
            {"hk", "Asia/Hong_Kong"},      {"tw", "Asia/Taipei"},
            {"kr", "Asia/Seoul"},          {"jp", "Asia/Tokyo"},
            {"au", "Australia/Sydney"},    {"nz", "Pacific/Auckland"},
        }};
        QHash<QString, QByteArray> built;
        for (const auto& [domain, zone] : rows)
            built.insert(QString::fromLatin1(domain), QByteArray(zone));
        return built;
    }();
    return table;
}

// Zones tried in this order when neither the user's zone nor the domain's
// shows the offset.
constexpr std::array<const char*, 30> kCommonTimeZones{
    "America/Los_Angeles", "America/Denver",      "America/Chicago",
    "America/New_York",    "America/Sao_Paulo",   "America/Argentina/Buenos_Aires",
    "America/Phoenix",     "America/Mexico_City", "America/Bogota",
    "America/Halifax",     "America/Anchorage",   "Pacific/Honolulu",
    "Europe/London",       "Europe/Paris",        "Europe/Helsinki",
    "Europe/Istanbul",     "Africa/Lagos",        "Africa/Johannesburg",
    "Africa/Nairobi",      "Asia/Dubai",          "Asia/Karachi",
    "Asia/Kolkata",        "Asia/Dhaka",          "Asia/Bangkok",
    "Asia/Singapore",      "Asia/Tokyo",          "Australia/Brisbane",
    "Australia/Sydney",    "Australia/Adelaide",  "Pacific/Auckland",
};

// The zone named `id` when the time-zone data knows it and it shows the
// offset at `at`.
std::optional<QTimeZone> zoneShowing(const QByteArray& id, int offsetSeconds, const QDateTime& at) {
    // An id that the installed time-zone data doesn't have gives an invalid zone, which is passed
    // over like one with another offset.
    const QTimeZone zone(id);
    if (!zone.isValid() || zone.offsetFromUtc(at) != offsetSeconds)
        return std::nullopt;
    return zone;
}

} // namespace

std::optional<QString> topLevelDomain(const QString& address) {
    const QStringList labels = address.split(u'.', Qt::SkipEmptyParts);
    if (labels.isEmpty())
        return std::nullopt;
    return lowercased(labels.last());
}

std::optional<QTimeZone> timeZoneForOffset(int offsetSeconds, Timestamp at, const QTimeZone& current,
                                           const QString& address) {
    // This holds for real zones too: London gives none in January, but can be found in July, when
    // its offset is 3600.
    if (offsetSeconds == 0)
        return std::nullopt;
    // Keeps the conversion to qint64 below defined: 1e13 seconds are 1e16 milliseconds, well under
    // the limit of about 9.2e18, while NaN or infinity can't be converted at all.
    if (!std::isfinite(at.seconds) || std::abs(at.seconds) > 1e13)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(at.unixSeconds() * 1000.0), QTimeZone::utc());
    if (current.isValid() && current.offsetFromUtc(moment) == offsetSeconds)
        return current;
    if (const std::optional<QString> domain = topLevelDomain(address)) {
        const auto row = timeZoneByCountryDomain().constFind(*domain);
        // A country zone with another offset isn't the end of the search. For a ".de" address with
        // -18000 in January, Berlin shows 3600, so the list below is tried and gives New York.
        if (row != timeZoneByCountryDomain().constEnd())
            if (auto zone = zoneShowing(*row, offsetSeconds, moment))
                return zone;
    }
    // The first match wins, so the order of the list decides between zones that share an offset:
    // -25200 gives Los Angeles in July and Denver in January, both ahead of Phoenix.
    for (const char* id : kCommonTimeZones)
        if (auto zone = zoneShowing(QByteArray(id), offsetSeconds, moment))
            return zone;
    return std::nullopt;
}

} // namespace brx::triage
