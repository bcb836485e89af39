#include "triage/TimeZoneForOffset.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace brx::triage {

namespace {

// The country domains whose country lives mostly in one zone.
constexpr std::array<std::pair<const char*, const char*>, 50> kCountryZones{{
    {"uk", "Europe/London"},       {"ie", "Europe/Dublin"},       {"pt", "Europe/Lisbon"},
    {"es", "Europe/Madrid"},       {"fr", "Europe/Paris"},        {"be", "Europe/Brussels"},
    {"nl", "Europe/Amsterdam"},    {"lu", "Europe/Luxembourg"},   {"de", "Europe/Berlin"},
    {"ch", "Europe/Zurich"},       {"at", "Europe/Vienna"},       {"it", "Europe/Rome"},
    {"dk", "Europe/Copenhagen"},   {"no", "Europe/Oslo"},         {"se", "Europe/Stockholm"},
    {"fi", "Europe/Helsinki"},     {"pl", "Europe/Warsaw"},       {"cz", "Europe/Prague"},
    {"sk", "Europe/Bratislava"},   {"hu", "Europe/Budapest"},     {"si", "Europe/Ljubljana"},
    {"hr", "Europe/Zagreb"},       {"ro", "Europe/Bucharest"},    {"bg", "Europe/Sofia"},
    {"gr", "Europe/Athens"},       {"ee", "Europe/Tallinn"},      {"lv", "Europe/Riga"},
    {"lt", "Europe/Vilnius"},      {"ua", "Europe/Kyiv"},         {"tr", "Europe/Istanbul"},
    {"il", "Asia/Jerusalem"},      {"ae", "Asia/Dubai"},          {"sa", "Asia/Riyadh"},
    {"eg", "Africa/Cairo"},        {"za", "Africa/Johannesburg"}, {"ng", "Africa/Lagos"},
    {"ke", "Africa/Nairobi"},      {"in", "Asia/Kolkata"},        {"pk", "Asia/Karachi"},
    {"sg", "Asia/Singapore"},      {"my", "Asia/Kuala_Lumpur"},   {"th", "Asia/Bangkok"},
    {"vn", "Asia/Ho_Chi_Minh"},    {"ph", "Asia/Manila"},         {"hk", "Asia/Hong_Kong"},
    {"cn", "Asia/Shanghai"},       {"tw", "Asia/Taipei"},         {"kr", "Asia/Seoul"},
    {"jp", "Asia/Tokyo"},          {"nz", "Pacific/Auckland"},
}};

// Zones tried in order when neither the user's zone nor the domain tells.
constexpr std::array<const char*, 30> kCommonZones{
    "America/Los_Angeles", "America/Denver",     "America/Phoenix",  "America/Chicago",    "America/New_York",
    "America/Halifax",     "America/Sao_Paulo",  "America/Mexico_City", "America/Bogota",  "America/Anchorage",
    "Pacific/Honolulu",    "Europe/London",      "Europe/Berlin",    "Europe/Helsinki",    "Europe/Moscow",
    "Africa/Lagos",        "Africa/Johannesburg", "Asia/Dubai",      "Asia/Karachi",       "Asia/Kolkata",
    "Asia/Kathmandu",      "Asia/Dhaka",         "Asia/Bangkok",     "Asia/Singapore",     "Asia/Tokyo",
    "Australia/Adelaide",  "Australia/Brisbane", "Australia/Sydney", "Pacific/Auckland",   "Atlantic/Reykjavik",
};

bool showsOffset(const QTimeZone& zone, int offsetSeconds, const QDateTime& at) {
    return zone.isValid() && zone.offsetFromUtc(at) == offsetSeconds;
}

} // namespace

std::optional<QTimeZone> timeZoneForOffset(int offsetSeconds, Timestamp at, const QTimeZone& current,
                                           const QString& address) {
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(at.unixSeconds() * 1000.0), QTimeZone::utc());
    if (!moment.isValid())
        return std::nullopt;
    if (showsOffset(current, offsetSeconds, moment))
        return current;
    const QString domainEnd = address.section(QLatin1Char('.'), -1);
    for (const auto& [domain, name] : kCountryZones)
        if (domainEnd == QLatin1String(domain)) {
            const QTimeZone zone{QByteArray(name)};
            if (showsOffset(zone, offsetSeconds, moment))
                return zone;
            break;
        }
    for (const char* name : kCommonZones) {
        const QTimeZone zone{QByteArray(name)};
        if (showsOffset(zone, offsetSeconds, moment))
            return zone;
    }
    return std::nullopt;
}

} // namespace brx::triage
