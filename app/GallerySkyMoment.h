#pragma once

// A moment of the sky's phase for the gallery's pictures of views that take
// their look from it.

#include "foundation/Timestamp.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <vector>

// A moment of `day` in `phase` at the place the sky is drawn for: of the
// quarter hours that fall in it, the one `within` of the way through (the
// middle unless given; 10 June 2026 unless given).
inline brx::Timestamp galleryMomentIn(brx::SkyPhase phase, QDate day = QDate(2026, 6, 10), double within = 0.5) {
    const brx::Sky::Place place = brx::Sky::place();
    std::vector<brx::Timestamp> hours;
    for (int q = 0; q < 96; ++q) {
        const QDateTime local(day, QTime(q / 4, 15 * (q % 4)));
        const brx::Timestamp at = brx::Timestamp::fromUnixSeconds(double(local.toSecsSinceEpoch()));
        if (brx::skyPhaseAt(at, place.latitude, place.longitude) == phase)
            hours.push_back(at);
    }
    return hours.empty() ? brx::Timestamp::fromUnixSeconds(1781000000) : hours[std::size_t(double(hours.size() - 1) * within + 0.5)];
}
