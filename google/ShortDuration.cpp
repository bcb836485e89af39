/*
 * Turns seconds into a short label; zero and negative values give "now".
 */
#include "google/ShortDuration.h"

namespace brx {

QString shortDuration(qint64 seconds) {
    if (seconds < 1)
        return QStringLiteral("now");
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(" sec");
    // Adding 59 rounds up: 60 gives 1, 61 gives 2.
    return QString::number((seconds + 59) / 60) + QStringLiteral(" min");
}

} // namespace brx
