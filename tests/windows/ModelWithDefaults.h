#pragma once

// An app model on a fake clock with user defaults of its own, in a folder
// that goes with the test.

#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>

namespace brx::test {

struct ModelWithDefaults {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ModelWorld world;
    OwnedModel modelOwned{[this] {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        return env;
    }()};
    AppModel& model = *modelOwned;
};

} // namespace brx::test
