#pragma once

// An app model on a fake clock with user defaults of its own, in a folder
// that goes with the test.

#include "model/AppModel.h"
#include "platform/UserDefaults.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>

namespace brx::test {

struct ModelWithDefaults {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ModelWorld world;
    AppModel model{[this] {
        AppModel::Env env = world.env();
        env.defaults = &defaults;
        return env;
    }()};
};

} // namespace brx::test
