#pragma once

// A model of the work day on a user-defaults file of its own, in a given time
// zone with US English, that can start again on the same file as a restart
// of the app does: outside demo mode, morning 08:45 and wind-down 16:30.

#include "foundation/Timestamp.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTemporaryDir>
#include <memory>

namespace brx::test {

struct DayWorld {
    explicit DayWorld(const char* zone) : zoneScope(zone) {}

    ScopedLocale locale;
    ScopedTimeZone zoneScope;
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    ModelWorld world;
    ModelHolder model;

    // (Re)starts the app at `now` on the same defaults file, the fake clock
    // set to it, with every clock of the model at `now`.
    void start(Timestamp now);
};

} // namespace brx::test
