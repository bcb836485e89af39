#pragma once

// A model on a fake clock whose outside services (Google, Slack, the model
// APIs and the system's own service) are one fake server on 127.0.0.1.

#include "foundation/HttpClient.h"
#include "model/AppModel.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"

#include <memory>

namespace brx::test {

struct ServedModel {
    ServedModel();

    // Gives (true) or takes back (false) the consent to share data with the
    // AI services.
    void agree(bool agreed);

    ModelWorld world;
    FakeHttpServer server;
    HttpClient http{world.clock};
    std::unique_ptr<AppModel> model;
};

} // namespace brx::test
