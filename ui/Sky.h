#pragma once

// Sun and moon times: the sun times of a day at a place (dawn, sunrise,
// sunset, dusk), the user's approximate place from the time zone, the moon's
// phase with a short description, and the major meteor showers near their
// peak. Pure arithmetic but for the place, which reads the system's zone
// table (and never a file outside /usr/share/zoneinfo). A calendar is the
// Gregorian calendar in a time zone.

#include "foundation/Timestamp.h"

#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <array>
#include <optional>

namespace brx::Sky {

struct SunDay {
    Timestamp dawn;    // civil twilight begins (sun 6° below the horizon)
    Timestamp sunrise; // upper limb on the horizon (0.833° below)
    Timestamp sunset;
    Timestamp dusk;    // civil twilight ends
    // False on a polar day or night; the four times are then placeholders.
    bool risesAndSets = true;
    friend bool operator==(const SunDay&, const SunDay&) = default;
};

// Degrees, north and east positive.
struct Place {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

struct Shower {
    const char* name;
    int month;
    int day;
    bool north;
    bool south;
};
extern const std::array<Shower, 7> showers;

// The sun times of the calendar day of `date` in `calendar`, at that place.
SunDay sunDay(Timestamp date, const QTimeZone& calendar, double latitude, double longitude);

// The user's place from the current time zone, cached per zone identifier.
Place place();
// The place of a zone from the zone table: `table` when given (then no file
// is read), else /usr/share/zoneinfo/zone.tab and, for a zone the table does
// not name, the listed zone whose zone file is the same; else offsetPlace.
Place zonePlace(const QTimeZone& zone, const std::optional<QString>& table = std::nullopt);
// One coordinate field of the zone table ("+404251-0740023"): latitude and
// longitude.
std::optional<Place> parseCoordinates(QStringView text);
// A signed angle of degrees (that many digits), minutes and maybe seconds.
std::optional<double> parseAngle(QStringView text, int degreeDigits);
// Latitude 40 and the longitude of the zone's standard offset at `at`
// (15° an hour).
Place offsetPlace(const QTimeZone& zone, Timestamp at = Timestamp::now());
// Whether a zone identifier can name a file of the zone folder: no "." or
// ".." part, no leading "/", only the letters of zone names.
bool isSafeZoneName(QStringView name);
// The real path of a zone's file, only when it lies inside
// /usr/share/zoneinfo/ (a name from TZ may point anywhere; a link may too).
std::optional<QString> zoneFilePath(QStringView name);

// The moon's phase in [0, 1): 0 new, 0.25 first quarter, 0.5 full.
double moonPhase(Timestamp date);
// "Waxing gibbous, 78% lit".
QString moonWords(double phase);

// The shower near its peak on the night that holds `date` (a time before
// noon belongs to the night before), seen from that latitude's hemisphere.
std::optional<QString> meteorShower(Timestamp date, const QTimeZone& calendar, double latitude);

} // namespace brx::Sky
