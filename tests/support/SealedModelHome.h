#pragma once

// A temporary home holding an app model whose files are sealed there: a
// fresh local key in a fake secret store, the model on a fake clock with its
// folder at `home()` and its exact time at `now`.

#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <memory>

namespace brx::test {

class SealedModelHome : public TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        secrets.install();
        LocalCipher::resetKeyCacheForTesting();
        world = std::make_unique<ModelWorld>(home());
        model = makeModel(world->env());
        coreState(*model).exactNow = now;
    }
    void TearDown() override {
        model.reset();
        world.reset();
        TempHome::TearDown();
    }

    const Timestamp now{780000000};
    FakeSecretStore secrets;
    std::unique_ptr<ModelWorld> world;
    ModelHolder model;
};

} // namespace brx::test
