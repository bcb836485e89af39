#pragma once

// The day the palette's tests run on: Monday 8 March 2027 in New York, with
// the model's clock at a time of that day and US English texts.

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDateTime>
#include <QTimeZone>

namespace brx::test {

inline const QTimeZone kPaletteZone("America/New_York");

// The hour and minute of that Monday, `dayOffset` days on.
inline Timestamp paletteDay(int hour, int minute = 0, int dayOffset = 0) {
    const QDateTime local(QDate(2027, 3, 8).addDays(dayOffset), QTime(hour, minute), kPaletteZone);
    return Timestamp::fromUnixSeconds(static_cast<double>(local.toSecsSinceEpoch()));
}

// A model that saves nothing, its clock at 10:00 on that Monday.
struct PaletteWorld {
    ScopedLocale locale;
    ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{modelEnv()};
    AppModel& model = *modelOwned;
    PaletteWorld() {
        coreState(model).savingStopped = true;
        setNow(model, paletteDay(10));
    }
};

} // namespace brx::test
