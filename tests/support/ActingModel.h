#pragma once

// A model ready for the user's actions: on a fake clock at `start`, with
// today's plan already started (so the keys act at once), one connected
// Google account "me@acme.com", and the links it opens recorded in `opened`.

#include "model/AppModel.h"
#include "tests/support/ModelEnv.h"

#include <QStringList>
#include <memory>

namespace brx::test {

struct ActingModel {
    explicit ActingModel(Timestamp start);

    ModelWorld world;
    std::unique_ptr<AppModel> model;
    QStringList opened;
};

} // namespace brx::test
