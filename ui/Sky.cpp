/*
 * Works out sun times, moon phase and meteor showers by short formulas, and estimates where the
 * user is from the time zone. For the location, place() asks zonePlace, which tries the zone table
 * by name, then listed zones with an identical file, then the UTC offset. Zone names pass
 * isSafeZoneName before they are joined to the zone folder. Bad input yields an empty optional or
 * a rougher answer. The state kept between calls is sunDay's per-thread results and place()'s
 * cached zone, the latter behind a mutex.
 */
#include "ui/Sky.h"

#include "foundation/RecentResults.h"
#include "model/records/LocalTime.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <numbers>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brx::Sky {

// meteorShower takes each peak with one day either side. These spans neither overlap nor cross a
// year's end, so it may return the first match and use the night's own year; a peak on 1 January
// would miss 31 December.
const std::array<Shower, 7> showers{{
    {"Quadrantids", 1, 3, true, false},
    {"Lyrids", 4, 22, true, true},
    {"Eta Aquariids", 5, 5, true, true},
    {"Perseids", 8, 12, true, false},
    {"Orionids", 10, 21, true, true},
    {"Leonids", 11, 17, true, true},
    {"Geminids", 12, 13, true, true},
}};

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr double kSinObliquity = 0.39778370349342274;
constexpr double kSunriseDepression = -0.01453808050249695; // sin(−0.833°)
constexpr double kCivilDepression = -0.10452846326765347;  // sin(−6°)
constexpr double kUnixJulian = 2440587.5;
constexpr double kJ2000 = 2451545;
// The closing slash matters: names are appended straight to it, and as a prefix it keeps a sibling
// folder such as /usr/share/zoneinfo-old from matching.
const QString kZoneFolder = QStringLiteral("/usr/share/zoneinfo/");

// Not the inverse of fromJulian: this counts days from J2000 (noon on the first day of 2000 gives
// 0), while fromJulian takes a full Julian date, so kJ2000 must be added back in between.
double julianDays(Timestamp t) { return t.unixSeconds() / 86400 + kUnixJulian - kJ2000; }
Timestamp fromJulian(double jd) { return Timestamp::fromUnixSeconds((jd - kUnixJulian) * 86400); }

// The hour angle's cosine for a depression; none when the sun does not get
// there that day.
std::optional<double> hourAngleCosine(double h0, double declination, double latitude) {
    const double c =
        (h0 - std::sin(declination) * std::sin(latitude * kRad)) / (std::cos(declination) * std::cos(latitude * kRad));
    // Above 1 the sun stays below h0 all day, under -1 it stays above. NaN needs its own test,
    // because comparing it with 1 is false and acos would carry it into the times.
    if (std::isnan(c) || std::abs(c) > 1)
        return std::nullopt;
    return c;
}

// The zone file's bytes, from its real path inside the zone folder.
std::optional<QByteArray> zoneFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

SunDay sunDayOf(Timestamp date, const QTimeZone& calendar, double latitude, double longitude) {
    const QDate day = localDate(date, calendar);
    const Timestamp noon = localMoment(day, QTime(12, 0), calendar).value_or(date);
    // Whole numbers are noons in UTC. Adding the longitude's share of a day, rounding and taking
    // it off again finds the mean solar noon nearest the clock's noon: at 15° east, 1/24 day
    // before a whole number, 11:00 UTC.
    const double j = julianDays(noon) + longitude / 360;
    const double jStar = std::round(j) - longitude / 360;
    const double m = std::fmod(357.5291 + 0.98560028 * jStar, 360);
    const double c = 1.9148 * std::sin(m * kRad) + 0.02 * std::sin(2 * m * kRad) + 0.0003 * std::sin(3 * m * kRad);
    const double lambda = std::fmod(c + m + 282.9372, 360);
    const double declination = std::asin(std::sin(lambda * kRad) * kSinObliquity);

    const std::optional<double> rise = hourAngleCosine(kSunriseDepression, declination, latitude);
    if (!rise) {
        // Counted in seconds from midnight: 5:30, 6:00, 18:00 and 18:30 unless the clocks change
        // that day, so the four times still come in order.
        const Timestamp start = localMoment(day, QTime(0, 0), calendar).value_or(date);
        return {start + 19800, start + 21600, start + 64800, start + 66600, false};
    }
    const double transit = (jStar + kJ2000) + 0.0053 * std::sin(m * kRad) - 0.0069 * std::sin(2 * lambda * kRad);
    // Half the daylight as a share of a day: an hour angle of 90° gives 0.25, six hours either
    // side of the transit.
    const double w = std::acos(*rise) / kRad / 360;
    SunDay out;
    out.sunrise = fromJulian(transit - w);
    out.sunset = fromJulian(transit + w);
    if (const std::optional<double> civil = hourAngleCosine(kCivilDepression, declination, latitude)) {
        const double w6 = std::acos(*civil) / kRad / 360;
        out.dawn = fromJulian(transit - w6);
        out.dusk = fromJulian(transit + w6);
    } else {
        // Near midsummer at high latitudes the sun sets without sinking 6°, so half an hour serves
        // as twilight.
        out.dawn = out.sunrise - 1800;
        out.dusk = out.sunset + 1800;
    }
    out.risesAndSets = true;
    return out;
}

} // namespace

SunDay sunDay(Timestamp date, const QTimeZone& calendar, double latitude, double longitude) {
    // Keyed by the exact moment, so two times of one day are separate keys. Each thread has its
    // own results, which spares a lock.
    thread_local RecentResults<std::tuple<double, QTimeZone, double, double>, SunDay> recent;
    return recent.get({date.seconds, calendar, latitude, longitude},
                      [&] { return sunDayOf(date, calendar, latitude, longitude); });
}

bool isSafeZoneName(QStringView name) {
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    // Doubled and trailing slashes show up as empty parts. "Etc/GMT+5" passes, "Etc/../x" does
    // not.
    for (const QStringView part : name.split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' ||
                        u == '_' || u == '-' || u == '+' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QString> zoneFilePath(QStringView name) {
    if (!isSafeZoneName(name))
        return std::nullopt;
    const QFileInfo info(kZoneFolder + name.toString());
    // Debian links "localtime" to /etc/localtime: the real path must stay inside.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(kZoneFolder) || !info.isFile())
        return std::nullopt;
    return real;
}

std::optional<double> parseAngle(QStringView text, int degreeDigits) {
    if (text.isEmpty() || (text.front() != u'+' && text.front() != u'-'))
        return std::nullopt;
    const QStringView digits = text.mid(1);
    // Minutes are required, seconds optional: with two degree digits, 4 or 6 digits fit. "+404251"
    // gives 40 + 42/60 + 51/3600, about 40.714.
    if (digits.size() != degreeDigits + 2 && digits.size() != degreeDigits + 4)
        return std::nullopt;
    for (const QChar ch : digits)
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return std::nullopt;
    const auto number = [&](qsizetype from, qsizetype n) { return digits.mid(from, n).toInt(); };
    const double degrees = number(0, degreeDigits);
    const double minutes = number(degreeDigits, 2);
    const double seconds = digits.size() == degreeDigits + 4 ? number(degreeDigits + 2, 2) : 0;
    const double value = degrees + minutes / 60 + seconds / 3600;
    // The sign is applied to the whole sum, so that "-0030" with two degree digits keeps it and
    // gives -0.5.
    return text.front() == u'-' ? -value : value;
}

std::optional<Place> parseCoordinates(QStringView text) {
    qsizetype split = -1;
    // Starts past the first angle's own sign, so the next sign found opens the longitude.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u'+' || text[i] == u'-') {
            split = i;
            break;
        }
    if (split < 0)
        return std::nullopt;
    const std::optional<double> latitude = parseAngle(text.left(split), 2);
    const std::optional<double> longitude = parseAngle(text.mid(split), 3);
    if (!latitude || !longitude)
        return std::nullopt;
    return Place{*latitude, *longitude};
}

Place offsetPlace(const QTimeZone& zone, Timestamp at) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(at.unixSeconds() * 1000)), QTimeZone::utc());
    const int standard = zone.offsetFromUtc(when) - zone.daylightTimeOffset(when);
    // The earth turns 1° in 240 s. Daylight time is taken off above, so a zone at UTC+1 gives 15°
    // in summer as in winter.
    return {40, standard / 240.0};
}

Place zonePlace(const QTimeZone& zone, const std::optional<QString>& table) {
    QString text;
    if (table) {
        text = *table;
    } else {
        QFile f(kZoneFolder + QStringLiteral("zone.tab"));
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
    }
    const QString id = QString::fromUtf8(zone.id());
    std::vector<std::pair<QString, Place>> candidates;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        const auto pieces = line.split(u'\t', Qt::SkipEmptyParts);
        if (pieces.size() < 3)
            continue;
        const std::optional<Place> place = parseCoordinates(pieces[1]);
        if (!place)
            continue;
        if (pieces[2] == id)
            return *place;
        candidates.emplace_back(pieces[2].toString(), *place);
    }
    if (!table) {
        // An alias the table does not list: the listed zone with the same file.
        // An alias is a link to the listed file or a copy of it: only the
        // listed files of the same size are looked at further (a zone no
        // place is listed for, such as UTC, reads none of them).
        if (const std::optional<QString> ownPath = zoneFilePath(QString::fromUtf8(zone.id()))) {
            const qint64 ownSize = QFileInfo(*ownPath).size();
            // The sizes are read in the folder itself, one call each: for a
            // zone such as UTC they are all read.
            const int folder = ::open(QFile::encodeName(kZoneFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const auto closeFolder = qScopeGuard([folder] {
                if (folder >= 0)
                    ::close(folder);
            });
            const auto sizeOf = [folder](const QString& name) -> qint64 {
                struct stat st {};
                // Links are followed, so this is the target's size, comparable with ownSize. A
                // failed call gives 0, which no non-empty zone file matches.
                if (folder < 0 || ::fstatat(folder, QFile::encodeName(name).constData(), &st, 0) != 0)
                    return 0;
                return qint64(st.st_size);
            };
            std::optional<QByteArray> own;
            for (const auto& [name, place] : candidates) {
                if (!isSafeZoneName(name) || sizeOf(name) != ownSize)
                    continue;
                const std::optional<QString> path = zoneFilePath(name);
                if (!path)
                    continue;
                if (*path == *ownPath)
                    return place;
                // The zone's own bytes are read once, at the first candidate of equal size that is
                // another file. Without them no copy can be recognised, so the search ends.
                if (!own && !(own = zoneFileBytes(*ownPath)))
                    break;
                if (zoneFileBytes(*path) == own)
                    return place;
            }
        }
    }
    return offsetPlace(zone);
}

Place place() {
    static std::mutex lock;
    static QByteArray cachedId;
    static Place cached;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    {
        // The lock is released while zonePlace reads files, so two threads may both work out the
        // place; the last to finish stays cached. An empty id means nothing is cached yet.
        const std::lock_guard guard(lock);
        if (!cachedId.isEmpty() && cachedId == zone.id())
            return cached;
    }
    const Place computed = zonePlace(zone);
    const std::lock_guard guard(lock);
    cachedId = zone.id();
    cached = computed;
    return computed;
}

double moonPhase(Timestamp date) {
    const double t = julianDays(date) / 36525;
    // The moon's mean elongation from the sun, then the mean anomalies of sun and moon, in
    // degrees; the sine terms below correct the elongation for the uneven motion of both.
    const double d = 297.8501921 + 445267.1114034 * t;
    const double m = 357.5291092 + 35999.0502909 * t;
    const double mm = 134.9633964 + 477198.8675055 * t;
    const auto s = [](double degrees) { return std::sin(degrees * kRad); };
    const double e = d + 6.289 * s(mm) - 2.1 * s(m) + 1.274 * s(2 * d - mm) + 0.658 * s(2 * d) + 0.214 * s(2 * mm) +
                     0.11 * s(d);
    // Taking off the floor wraps both ways: -90° gives 0.75 and 450° gives 0.25.
    return e / 360 - std::floor(e / 360);
}

QString moonWords(double phase) {
    const char* name = "Waning crescent";
    // New moon straddles the wrap, hence two tests. The other names need only an upper bound, and
    // 0.78 up to 0.97 keeps the starting name.
    if (phase < 0.03 || phase >= 0.97)
        name = "New moon";
    else if (phase < 0.22)
        name = "Waxing crescent";
    else if (phase < 0.28)
        name = "First quarter";
    else if (phase < 0.47)
        name = "Waxing gibbous";
    else if (phase < 0.53)
        name = "Full moon";
    else if (phase < 0.72)
        name = "Waning gibbous";
    else if (phase < 0.78)
        name = "Last quarter";
    // The lit share is 0 at new, 50 at a quarter and 100 at full; a phase of 0.35 gives 79.
    const long lit = std::lround((1 - std::cos(2 * std::numbers::pi * phase)) * 0.5 * 100);
    return QStringLiteral("%1, %2% lit").arg(QLatin1String(name)).arg(lit);
}

std::optional<QString> meteorShower(Timestamp date, const QTimeZone& calendar, double latitude) {
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date.unixSeconds() * 1000)), calendar);
    QDate night = local.date();
    if (!night.isValid())
        return std::nullopt;
    // At 2:00 on 13 August the night is that of the 12th, 0 days from the Perseids' peak.
    if (local.time().hour() < 12)
        night = night.addDays(-1);
    if (!night.isValid())
        return std::nullopt;
    const bool north = latitude >= 0;
    for (const Shower& s : showers) {
        if (!(north ? s.north : s.south))
            continue;
        const QDate peak(night.year(), s.month, s.day);
        if (!peak.isValid())
            continue;
        const qint64 days = peak.daysTo(night);
        if (days >= -1 && days <= 1)
            return QString::fromLatin1(s.name);
    }
    return std::nullopt;
}

} // namespace brx::Sky
