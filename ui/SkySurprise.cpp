/*
 * Decides from one random number whether a showing gets a visitor, and tells from the local date
 * whether a season or the New Year's minutes apply. The shorter rolls supply the number and the
 * shared memory, then end in the one that takes `x`. That one keeps the short pause in memory and
 * the long rests of whale and dolphin in the user defaults.
 */
#include "ui/SkySurprise.h"

#include "platform/UserDefaults.h"
#include "ui/SkyLife.h"

#include <QDateTime>
#include <cmath>
#include <memory>
#include <random>

namespace brx {

namespace {

constexpr double kQuietSeconds = 30;

bool restedSince(const UserDefaults* defaults, const char* key, qint64 today, qint64 days) {
    if (!defaults)
        return true;
    const std::optional<qint64> stored = defaultsInt(*defaults, QString::fromLatin1(key));
    // A missing or unreadable day counts as rested. With 100 stored and 7 days asked, day 106 is
    // too soon and day 107 is enough.
    return !stored || today - *stored >= days;
}

} // namespace

SurpriseMemory& SurpriseMemory::shared() {
    static SurpriseMemory memory;
    return memory;
}

std::optional<Surprise> Surprise::roll(const SurpriseDraw& draw, double x, SurpriseMemory& memory,
                                       UserDefaults* defaults, const Calendar& calendar) {
    if (draw.phase == DayPhase::night)
        return std::nullopt;
    // The absolute difference keeps a clock set back an hour from blocking surprises until it
    // catches up.
    if (memory.last && std::abs(draw.now - *memory.last) < kQuietSeconds)
        return std::nullopt;
    const qint64 today = calendar.dayNumber(draw.now);
    std::optional<Surprise> picked;
    const char* dayKey = nullptr;
    // The bands don't fall through: a whale or dolphin still resting, or any `x` below 0.195
    // without still water, gives nothing, so the chance of birds stays at 0.3.
    if (draw.stillWater && x < 0.02) {
        if (restedSince(defaults, "whaleDay", today, 30)) {
            picked = Surprise::whale;
            dayKey = "whaleDay";
        }
    } else if (draw.stillWater && x >= 0.02 && x < 0.07) {
        if (restedSince(defaults, "dolphinDay", today, 7)) {
            picked = Surprise::dolphin;
            dayKey = "dolphinDay";
        }
    } else if (draw.stillWater && x >= 0.07 && x < 0.195) {
        picked = Surprise::fish;
    } else if (!draw.noBirds && x >= 0.195 && x < 0.495) {
        picked = Surprise::birds;
    }
    if (!picked)
        return std::nullopt;
    // Written only for a real pick, so an empty roll doesn't start the quiet time.
    memory.last = draw.now;
    if (dayKey && defaults)
        defaults->set(QString::fromLatin1(dayKey), today);
    return picked;
}

RandomSource systemRandomSource() {
    // Copies of the returned function share this engine and continue one sequence instead of each
    // repeating the same numbers.
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine] {
        const double x = std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
        return std::min(x, std::nextafter(1.0, 0.0)); // the distribution may round up to 1
    };
}

std::optional<Surprise> Surprise::roll(const SurpriseDraw& draw, UserDefaults* defaults, const RandomSource& random,
                                       SurpriseMemory& memory, const Calendar& calendar) {
    const double x = random();
    return roll(draw, x, memory, defaults, calendar);
}

std::optional<Surprise> Surprise::roll(const SurpriseDraw& draw, UserDefaults* defaults) {
    static const RandomSource source = systemRandomSource();
    return roll(draw, defaults, source);
}

std::optional<Season> Season::of(Timestamp date, const Calendar& calendar) {
    // Converting an infinite or NaN value to an integer would be undefined.
    if (!std::isfinite(date.seconds))
        return std::nullopt;
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(std::floor(date.unixSeconds())), calendar.timeZone).date();
    if (day.month() == 10 && day.day() == 31)
        return Season::halloween;
    if (day.month() == 12)
        return Season::winter;
    return std::nullopt;
}

bool isNewYearMoment(Timestamp date, const Calendar& calendar) {
    if (!std::isfinite(date.seconds))
        return false;
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(date.unixSeconds())), calendar.timeZone);
    const QDate day = local.date();
    const QTime time = local.time();
    // The window crosses midnight, so each side is tested with its own date; 00:29:59 still counts
    // and 00:30 doesn't.
    if (day.month() == 12 && day.day() == 31)
        return time.hour() == 23 && time.minute() >= 50;
    if (day.month() == 1 && day.day() == 1)
        return time.hour() == 0 && time.minute() <= 29;
    return false;
}

} // namespace brx
