#pragma once

#include "model/AppModel.h"
#include "tests/support/FakeClock.h"

#include <QString>

namespace brx::test {

// The surroundings of an app model under test: a fake clock, and the data
// folder `folder` when one is given (nothing is saved without one).
struct ModelWorld {
    explicit ModelWorld(QString folder = {});
    FakeClock clock;
    std::optional<QString> folder;
    AppModel::Env env();
};

// An environment with a fake clock shared by the whole test program and no
// folder: for tests that only read and change fields.
AppModel::Env modelEnv(const QString& folder = {});

} // namespace brx::test
