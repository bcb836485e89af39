#pragma once

// A moment in a phase of the sky, for tests of what is drawn on the sky.

#include "foundation/Timestamp.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx::test {

// A half hour of 10 June 2026 (UTC) in `phase` at the place the sky is
// drawn for.
inline Timestamp momentInSkyPhase(SkyPhase phase) {
    const Sky::Place place = Sky::place();
    for (int h = 0; h < 24; ++h) {
        const QDateTime at(QDate(2026, 6, 10), QTime(h, 30), QTimeZone::utc());
        const Timestamp moment = Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
        if (skyPhaseAt(moment, place.latitude, place.longitude) == phase)
            return moment;
    }
    ADD_FAILURE() << "no hour in that phase";
    return {};
}

} // namespace brx::test
