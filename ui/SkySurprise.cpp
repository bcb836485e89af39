#include "ui/SkySurprise.h"

#include "platform/UserDefaults.h"
#include "ui/SkyLife.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <cmath>

namespace brx {

namespace {

constexpr double kQuietSeconds = 30;

bool restedSince(const UserDefaults* defaults, const char* key, qint64 today, qint64 days) {
    if (!defaults)
        return true;
    const std::optional<qint64> stored = defaultsInt(*defaults, QString::fromLatin1(key));
    return !stored || today - *stored >= days;
}

} // namespace

SurpriseMemory& SurpriseMemory::shared() {
    static SurpriseMemory memory;
    return memory;
}

std::optional<Surprise> pickSurprise(const SurpriseDraw& draw, double x, SurpriseMemory& memory,
                                     UserDefaults* defaults, const Calendar& calendar) {
    if (draw.phase == DayPhase::night)
        return std::nullopt;
    if (memory.last && std::abs(draw.now - *memory.last) < kQuietSeconds)
        return std::nullopt;
    const qint64 today = calendar.dayNumber(draw.now);
    std::optional<Surprise> picked;
    const char* dayKey = nullptr;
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
    } else if (!draw.seaOnly && x >= 0.195 && x < 0.495) {
        picked = Surprise::birds;
    }
    if (!picked)
        return std::nullopt;
    memory.last = draw.now;
    if (dayKey && defaults)
        defaults->set(QString::fromLatin1(dayKey), today);
    return picked;
}

std::optional<Surprise> pickSurprise(const SurpriseDraw& draw, UserDefaults* defaults) {
    return pickSurprise(draw, QRandomGenerator::global()->generateDouble(), SurpriseMemory::shared(), defaults);
}

std::optional<Season> seasonAt(Timestamp date, const Calendar& calendar) {
    if (!std::isfinite(date.seconds))
        return std::nullopt;
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(std::floor(date.unixSeconds())), calendar.timeZone).date();
    if (day.month() == 10 && day.day() == 31)
        return Season::halloween;
    if (day.month() == 12)
        return Season::winter;
    return std::nullopt;
}

} // namespace brx
