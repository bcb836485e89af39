#include "foundation/SystemZone.h"

#include <QByteArray>
#include <QMutex>
#include <chrono>

namespace brx {

QTimeZone systemZone() {
    // A change of the zone in the system settings shows within this long.
    static constexpr std::chrono::seconds kReadAgainAfter{5};
    static QMutex lock;
    static QTimeZone zone;
    static QByteArray readWithTZ;
    static std::chrono::steady_clock::time_point readAt;
    static bool read = false;
    const QByteArray tz = qgetenv("TZ");
    const auto now = std::chrono::steady_clock::now();
    const QMutexLocker locked(&lock);
    if (!read || tz != readWithTZ || now - readAt >= kReadAgainAfter) {
        zone = QTimeZone::systemTimeZone();
        readWithTZ = tz;
        readAt = now;
        read = true;
    }
    return zone;
}

} // namespace brx
