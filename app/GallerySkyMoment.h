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

// A moment of 10 June 2026 in `phase` at the place the sky is drawn for:
// the middle of the hours that fall in it.
inline brx::Timestamp galleryMomentIn(brx::SkyPhase phase) {
    const brx::Sky::Place place = brx::Sky::place();
    std::vector<brx::Timestamp> hours;
    for (int h = 0; h < 24; ++h) {
        const QDateTime local(QDate(2026, 6, 10), QTime(h, 0));
        const brx::Timestamp at = brx::Timestamp::fromUnixSeconds(double(local.toSecsSinceEpoch()));
        if (brx::skyPhaseAt(at, place.latitude, place.longitude) == phase)
            hours.push_back(at);
    }
    return hours.empty() ? brx::Timestamp::fromUnixSeconds(1781000000) : hours[hours.size() / 2];
}
